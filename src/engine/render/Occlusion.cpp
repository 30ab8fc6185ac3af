/*
 * Build walks the draw list once, following its clips, and records the boxes that opaque fills
 * cover. Visible and Hidden then test a rectangle against those boxes, from the last drawn back to
 * the first one after the given command. They rely on the boxes standing in drawing order and on
 * Build having run for the same list.
 */
#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Opaque as the painter draws it: the alpha rounds to a full 255.
bool IsOpaque(Color color) { return std::lround(color.A * 255) >= 255; }

}  // namespace

// For X 0.4 and width 10.2 the edges 0.4 and 10.6 become 0 and 11, so the box is 11 wide and a
// neighbour starting at 10.6 begins at 11.
RectInt Occlusion::Round(const Rect& rect) {
  int x0 = static_cast<int>(std::lround(rect.X));
  int y0 = static_cast<int>(std::lround(rect.Y));
  int x1 = static_cast<int>(std::lround(rect.X + rect.Width));
  int y1 = static_cast<int>(std::lround(rect.Y + rect.Height));
  return {x0, y0, x1 - x0, y1 - y0};
}

int Occlusion::CornerRadius(const DrawCommand& command, const RectInt& box) {
  return std::min({static_cast<int>(std::lround(command.Radius)), box.Width / 2, box.Height / 2});
}

void Occlusion::AddSolid(std::size_t index, const RectInt& box, const RectInt& clip) {
  RectInt visible = RectInt::Intersect(box, clip);
  if (!visible.IsEmpty()) solids.push_back({index, visible});
}

void Occlusion::Build(const DrawList& list, int width, int height) {
  solids.clear();
  clips.clear();
  cover.reset();
  const RectInt picture{0, 0, width, height};
  clips.push_back(picture);
  for (std::size_t i = 0; i < list.Commands.size(); ++i) {
    const DrawCommand& command = list.Commands[i];
    switch (command.Type) {
      // A nested clip can only narrow the one around it.
      case DrawCommand::Kind::PushClip: clips.push_back(RectInt::Intersect(Round(command.Bounds), clips.back())); break;
      case DrawCommand::Kind::PopClip:
        if (clips.size() > 1) clips.pop_back();
        break;
      case DrawCommand::Kind::FillRect:
        if (IsOpaque(command.Tint)) {
          RectInt box = Round(command.Bounds);
          AddSolid(i, box, clips.back());
          // With one clip on the stack, the picture itself, nothing can cut the fill short; a
          // later cover replaces an earlier one.
          if (clips.size() == 1 && !picture.IsEmpty() && box.Contains(picture)) cover = i;
        }
        break;
      case DrawCommand::Kind::RoundedRect:
        if (IsOpaque(command.Tint)) {
          // The cross between the corners is solid.
          RectInt box = Round(command.Bounds);
          // A box of 100 x 30 with radius 20 gets r = 15: the upright part is 70 x 30, and the
          // level part has height 0, so AddSolid drops it.
          int r = std::max(0, CornerRadius(command, box));
          AddSolid(i, {box.X + r, box.Y, box.Width - 2 * r, box.Height}, clips.back());
          if (r > 0) AddSolid(i, {box.X, box.Y + r, box.Width, box.Height - 2 * r}, clips.back());
        }
        break;
      default: break;
    }
  }
}

const std::vector<RectInt>& Occlusion::Visible(const RectInt& box, std::size_t index) {
  pieces.clear();
  if (!box.IsEmpty()) pieces.push_back(box);
  for (auto solid = solids.rbegin(); solid != solids.rend() && solid->Index > index && !pieces.empty(); ++solid) {
    cut.clear();
    for (const RectInt& piece : pieces) RectInt::Subtract(piece, solid->Box, cut);
    pieces.swap(cut);
  }
  return pieces;
}

bool Occlusion::Hidden(const RectInt& box, std::size_t index) const {
  if (box.IsEmpty()) return false;
  for (auto solid = solids.rbegin(); solid != solids.rend() && solid->Index > index; ++solid) {
    // Two solids that cover the box only together do not count here, though Visible would come out
    // empty for it.
    if (solid->Box.Contains(box)) return true;
  }
  return false;
}

}  // namespace engine
