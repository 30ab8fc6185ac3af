#include "engine/render/DrawnTexts.h"

#include <algorithm>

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
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

std::string JoinedText(const TextDraw& text) {
  std::string joined;
  for (const RichTextRun& run : text.Runs) {
    if (run.Type == RichTextRun::Kind::Text) {
      joined += run.Value;
    } else if (!joined.empty() && joined.back() != ' ') {
      joined += ' ';
    }
  }
  return joined;
}

}  // namespace

std::vector<DrawnText> ListDrawnTexts(Scene& scene, const Screen& screen, FontCache& fonts) {
  DrawList list;
  SceneDrawer::Build(scene, screen, list);
  std::vector<Rect> clips{{0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height)}};
  std::vector<DrawnText> drawn;
  for (const DrawCommand& command : list.Commands) {
    if (command.Type == DrawCommand::Kind::PushClip) {
      clips.push_back(Intersect(clips.back(), command.Bounds));
      continue;
    }
    if (command.Type == DrawCommand::Kind::PopClip) {
      if (clips.size() > 1) clips.pop_back();
      continue;
    }
    if (command.Type != DrawCommand::Kind::Text || command.TextIndex < 0) continue;
    const Rect seen = Intersect(clips.back(), command.Bounds);
    if (seen.Width <= 0 || seen.Height <= 0) continue;
    const TextDraw& text = list.Texts[static_cast<std::size_t>(command.TextIndex)];
    std::string joined = JoinedText(text);
    if (joined.find_first_not_of(' ') == std::string::npos) continue;
    const TextLayoutResult laid = TextLayout::Lay(text, command.Bounds.Width, command.Bounds.Height, fonts);
    drawn.push_back({std::move(joined), laid.PixelSize, command.Bounds, command.Tint.A, laid.Fits});
  }
  return drawn;
}

}  // namespace engine
