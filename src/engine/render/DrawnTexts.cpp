/*
 * Builds a frame's draw list and walks its commands in order without painting, keeping the stack
 * of clip rectangles that the push and pop commands describe. Each text that still shows is laid
 * out in its label's box, and its size, ink, clip and control are recorded. InsideFrame and
 * OnScreen later judge a record by the part of its ink that the clip lets show.
 */
#include "engine/render/DrawnTexts.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneDrawer.h"
#include "engine/render/TextLayout.h"
#include "engine/runtime/Screen.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.X, b.X);
  const float top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  // Rectangles that don't meet give a zero size instead of a negative one: spans 0 to 10 and 20 to
  // 30 give left 20, right 10, width 0.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

std::string JoinedText(const TextDraw& text) {
  std::string joined;
  for (const RichTextRun& run : text.Runs) {
    if (run.Type == RichTextRun::Kind::Text) {
      joined += run.Value;
    } else if (!joined.empty() && joined.back() != ' ') {
      // A run that is not text becomes one space, but none at the start or after another space, so
      // "Buy", a sprite and "now" join as "Buy now".
      joined += ' ';
    }
  }
  return joined;
}

// The smallest rectangle around a laid text's pieces, placed in its box.
Rect InkOf(const TextLayoutResult& laid, const Rect& box) {
  if (laid.Pieces.empty()) return {box.X, box.Y, 0, 0};
  // Starts from the first piece, not from zero, so that the box's corner is not counted as ink
  // when the text is centred.
  float left = laid.Pieces.front().X, top = laid.Pieces.front().Y;
  float right = left, bottom = top;
  for (const TextPiece& piece : laid.Pieces) {
    left = std::min(left, piece.X);
    top = std::min(top, piece.Y);
    right = std::max(right, piece.X + piece.Width);
    bottom = std::max(bottom, piece.Y + piece.Height);
  }
  return {box.X + left, box.Y + top, right - left, bottom - top};
}

// Whether the inner rectangle lies inside the outer one, give or take half a pixel of rounding.
bool Within(const Rect& inner, const Rect& outer) {
  // With an outer right edge at 100, an inner one at 100.4 passes and one at 100.6 does not.
  constexpr float slack = 0.5f;
  return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack && inner.X + inner.Width <= outer.X + outer.Width + slack &&
         inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}

}  // namespace

// What a list's viewport lets show of a text's letters: a row scrolled half out of its list
// is cut by the list on purpose.
Rect Shown(const DrawnText& text) { return Intersect(text.Ink, text.Clip); }

bool DrawnText::InsideFrame() const { return Within(Shown(*this), Frame); }

bool DrawnText::OnScreen(int width, int height) const {
  return Within(Shown(*this), {0, 0, static_cast<float>(width), static_cast<float>(height)});
}

std::vector<DrawnText> ListDrawnTexts(Scene& scene, const Screen& screen, FontCache& fonts) {
  DrawList list;
  SceneDrawer::Build(scene, screen, list);
  std::vector<Rect> clips{{0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height)}};
  std::vector<DrawnText> drawn;
  for (const DrawCommand& command : list.Commands) {
    if (command.Type == DrawCommand::Kind::PushClip) {
      // Cut by the clip already in force, so a nested clip can only narrow what shows.
      clips.push_back(Intersect(clips.back(), command.Bounds));
      continue;
    }
    if (command.Type == DrawCommand::Kind::PopClip) {
      // The screen's own rectangle stays at the bottom, so clips.back() is valid even after a pop
      // without a push.
      if (clips.size() > 1) clips.pop_back();
      continue;
    }
    if (command.Type != DrawCommand::Kind::Text || command.TextIndex < 0) continue;
    const Rect seen = Intersect(clips.back(), command.Bounds);
    // Tested on the label's box, before the text is joined and laid out.
    if (seen.Width <= 0 || seen.Height <= 0) continue;
    const TextDraw& text = list.Texts[static_cast<std::size_t>(command.TextIndex)];
    std::string joined = JoinedText(text);
    if (joined.find_first_not_of(' ') == std::string::npos) continue;
    // Laid in the whole box, not the part seen, so scrolling a row half out of view does not
    // change its size or line breaks.
    const TextLayoutResult laid = TextLayout::Lay(text, command.Bounds.Width, command.Bounds.Height, fonts);
    // The values follow the order of DrawnText's fields; a field added or moved there must be
    // matched here.
    drawn.push_back({std::move(joined), laid.PixelSize, command.Bounds, command.Tint.A, laid.Fits, InkOf(laid, command.Bounds),
                     clips.back(), command.Layer, command.Frame, static_cast<int>(std::lround(text.PixelSize))});
  }
  return drawn;
}

}  // namespace engine
