// Pixels of a sprite at the exact size it is drawn, so that nothing is scaled while drawing
// and both back ends show the same picture. Vector sprites are rasterised again at that
// size, which keeps icons crisp; bitmaps are resampled (averaged when shrunk, interpolated
// when grown), with alpha taken into account so edges keep their colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/storage/Sprite.h"

namespace engine {

class SpriteRaster {
 public:
  // RGBA, 8 bits each, rows top to bottom; empty when the sprite is empty or a size is 0.
  static std::vector<std::uint8_t> Rasterize(const Sprite& sprite, int width, int height);
  static std::vector<std::uint8_t> Resample(const std::uint8_t* pixels, int width, int height, int newWidth,
                                            int newHeight);
  // A white rounded-rectangle mask of (2 r + 2) pixels on each side, its corners r pixels,
  // anti-aliased, for drawing rounded panels as nine slices.
  static std::vector<std::uint8_t> RoundedCorners(int radius);
};

}  // namespace engine
