// Pixels of a sprite at the exact size it is drawn, so that nothing is scaled while drawing
// and both back ends show the same picture. Vector sprites are rasterised again at that
// size, which keeps icons crisp; bitmaps are resampled (averaged when shrunk, interpolated
// when grown), with alpha taken into account so edges keep their colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/storage/Sprite.h"

struct SDL_Surface;

namespace engine {

class SpriteRaster {
 public:
  // RGBA, 8 bits each, rows top to bottom; empty when the sprite is empty or a size is 0.
  static std::vector<std::uint8_t> Rasterize(const Sprite& sprite, int width, int height);
  // A surface's pixels in the same layout; empty when it cannot be converted.
  static std::vector<std::uint8_t> PixelsOf(SDL_Surface* surface);
  static std::vector<std::uint8_t> Resample(const std::uint8_t* pixels, int width, int height, int newWidth,
                                            int newHeight);
  // A nine-slice of pixels at a new size: the corners as they are, the edges and the middle
  // stretched by taking the nearest pixel, as a scaled copy would. Borders are left, bottom,
  // right and top. Empty when the borders are wider or taller than the new size, where the
  // pieces would overlap.
  static std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& pixels, int width, int height,
                                         const int borders[4], int newWidth, int newHeight);
  // Multiplies red, green and blue by a colour, with the rounding of a tinted copy.
  static void Tint(std::vector<std::uint8_t>& pixels, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // A white rounded-rectangle mask of (2 r + 2) pixels on each side, its corners r pixels,
  // anti-aliased, for drawing rounded panels as nine slices.
  static std::vector<std::uint8_t> RoundedCorners(int radius);
};

}  // namespace engine
