// A rectangle of whole pixels, x to the right and y down, and the few set operations the
// painter needs to tell covered parts of a picture from visible ones.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

struct PixelBox {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  int Right() const { return X + Width; }
  int Bottom() const { return Y + Height; }
  long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(Width) * Height; }
  bool Contains(const PixelBox& inner) const {
    return inner.X >= X && inner.Y >= Y && inner.Right() <= Right() && inner.Bottom() <= Bottom();
  }
  friend bool operator==(const PixelBox& a, const PixelBox& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
  }

  static PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    int x0 = std::max(a.X, b.X);
    int y0 = std::max(a.Y, b.Y);
    int x1 = std::min(a.Right(), b.Right());
    int y1 = std::min(a.Bottom(), b.Bottom());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }

  // Appends what is left of a box around a hole in it: a band above the hole, the parts to
  // its left and right, a band below; the box itself when they do not overlap.
  static void Subtract(const PixelBox& box, const PixelBox& hole, std::vector<PixelBox>& out) {
    PixelBox overlap = Intersect(box, hole);
    if (overlap.IsEmpty()) {
      if (!box.IsEmpty()) out.push_back(box);
      return;
    }
    if (overlap.Y > box.Y) out.push_back({box.X, box.Y, box.Width, overlap.Y - box.Y});
    if (overlap.X > box.X) out.push_back({box.X, overlap.Y, overlap.X - box.X, overlap.Height});
    if (overlap.Right() < box.Right()) out.push_back({overlap.Right(), overlap.Y, box.Right() - overlap.Right(), overlap.Height});
    if (overlap.Bottom() < box.Bottom()) out.push_back({box.X, overlap.Bottom(), box.Width, box.Bottom() - overlap.Bottom()});
  }
};

}  // namespace engine
