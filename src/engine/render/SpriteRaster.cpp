/*
 * Turns sprites into tightly packed RGBA bytes at an exact pixel size, and reshapes, tints or
 * generates such buffers. Rasterize is the way in for a sprite: a vector file is drawn at the
 * requested size, and anything else, or a vector that fails to load, is scaled from the sprite's
 * stored pixels by Resample. Slice, Tint and RoundedCorners work on plain buffers with no sprite
 * involved. Nothing is kept between calls, and the functions that can fail report it with an empty
 * vector, so callers must test for that before using the bytes.
 */
#include "engine/render/SpriteRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The test is case-sensitive and needs at least one character before the extension, so a path of
// just ".svg" does not count as a vector.
bool IsVector(const Sprite& sprite) {
  const std::string& path = sprite.SourcePath();
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

// Gives an empty vector when the file cannot be opened, drawn or converted, which sends Rasterize
// on to the stored pixels.
std::vector<std::uint8_t> RasterizeVector(const std::string& path, int width, int height) {
  std::vector<std::uint8_t> pixels;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return pixels;
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(file, width, height);
  // The SVG loader leaves the stream open, so it is closed here, before the result is tested, to
  // cover failure as well.
  SDL_RWclose(file);
  if (!drawn) return pixels;
  std::vector<std::uint8_t> raw = SpriteRaster::PixelsOf(drawn);
  int drawnWidth = drawn->w;
  int drawnHeight = drawn->h;
  SDL_FreeSurface(drawn);
  if (raw.empty()) return pixels;
  // The rasteriser keeps the picture's proportions; a last resample gives the exact size.
  if (drawnWidth == width && drawnHeight == height) return raw;
  return SpriteRaster::Resample(raw.data(), drawnWidth, drawnHeight, width, height);
}

}  // namespace

// The caller keeps ownership of the surface; only the converted copy is freed here. RGBA32 means
// the bytes lie in the order red, green, blue, alpha on any machine, which the fixed channel
// offsets in the other functions depend on.
std::vector<std::uint8_t> SpriteRaster::PixelsOf(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return {};
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!converted) return {};
  std::vector<std::uint8_t> pixels(static_cast<size_t>(converted->w) * converted->h * 4);
  SDL_LockSurface(converted);
  for (int y = 0; y < converted->h; ++y) {
    // Rows are copied one by one because the surface's pitch may include padding after the pixels,
    // while the result has none.
    const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
    std::copy(row, row + converted->w * 4, pixels.begin() + static_cast<long>(y) * converted->w * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return pixels;
}

std::vector<std::uint8_t> SpriteRaster::Rasterize(const Sprite& sprite, int width, int height) {
  if (!sprite || width <= 0 || height <= 0) return {};
  if (IsVector(sprite)) {
    std::vector<std::uint8_t> crisp = RasterizeVector(sprite.SourcePath(), width, height);
    if (!crisp.empty()) return crisp;
  }
  const Sprite::Data* data = sprite.Get();
  // Resample does no bounds check of its own on the source, so a buffer shorter than its stated
  // size has to be turned away here.
  if (data->Width <= 0 || data->Height <= 0 || data->Pixels.size() < static_cast<size_t>(data->Width) * data->Height * 4) {
    return {};
  }
  return Resample(data->Pixels.data(), data->Width, data->Height, width, height);
}

// Needs positive sizes and a source of at least width * height * 4 bytes. Shrinking on either axis
// selects area averaging for both; bilinear blending is used only when neither axis shrinks.
std::vector<std::uint8_t> SpriteRaster::Resample(const std::uint8_t* pixels, int width, int height, int newWidth,
                                                 int newHeight) {
  std::vector<std::uint8_t> out(static_cast<size_t>(newWidth) * newHeight * 4);
  if (width == newWidth && height == newHeight) {
    std::copy(pixels, pixels + out.size(), out.begin());
    return out;
  }
  float scaleX = static_cast<float>(width) / newWidth;
  float scaleY = static_cast<float>(height) / newHeight;
  auto source = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * width + x) * 4; };
  for (int y = 0; y < newHeight; ++y) {
    for (int x = 0; x < newWidth; ++x) {
      // Colour is summed weighted by alpha, so transparent pixels lend no colour to edges.
      double sum[4] = {0, 0, 0, 0};
      double weightSum = 0;
      auto take = [&](int sx, int sy, double weight) {
        // Clamping repeats the edge pixels, since bilinear neighbours can fall one pixel outside
        // the picture and rounding can push an averaged range past its end.
        const std::uint8_t* p = source(std::clamp(sx, 0, width - 1), std::clamp(sy, 0, height - 1));
        double alpha = p[3] / 255.0;
        sum[0] += p[0] * alpha * weight;
        sum[1] += p[1] * alpha * weight;
        sum[2] += p[2] * alpha * weight;
        sum[3] += p[3] * weight;
        weightSum += weight;
      };
      if (scaleX > 1 || scaleY > 1) {
        // Shrinking: the average over the source pixels the target pixel covers.
        float x0 = x * scaleX;
        float x1 = x0 + scaleX;
        float y0 = y * scaleY;
        float y1 = y0 + scaleY;
        for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y1)); ++sy) {
          // The weight is the overlapping length. Going from 3 pixels to 2 the scale is 1.5, so
          // target 0 takes source 0 with weight 1 and source 1 with weight 0.5.
          double coverY = std::min<double>(y1, sy + 1) - std::max<double>(y0, sy);
          if (coverY <= 0) continue;
          for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x1)); ++sx) {
            double coverX = std::min<double>(x1, sx + 1) - std::max<double>(x0, sx);
            if (coverX > 0) take(sx, sy, coverX * coverY);
          }
        }
      } else {
        // Growing: bilinear between the four nearest source pixels.
        float fx = (x + 0.5f) * scaleX - 0.5f;
        float fy = (y + 0.5f) * scaleY - 0.5f;
        // Floor, not a plain cast, because the first position can be negative: growing 2 pixels to
        // 4 gives -0.25 at x = 0, hence index -1 and a fraction of 0.75. A cast would give index 0
        // and a negative weight.
        int ix = static_cast<int>(std::floor(fx));
        int iy = static_cast<int>(std::floor(fy));
        double tx = fx - ix;
        double ty = fy - iy;
        take(ix, iy, (1 - tx) * (1 - ty));
        take(ix + 1, iy, tx * (1 - ty));
        take(ix, iy + 1, (1 - tx) * ty);
        take(ix + 1, iy + 1, tx * ty);
      }
      std::uint8_t* target = &out[(static_cast<size_t>(y) * newWidth + x) * 4];
      // Colour is divided by the summed alpha, but alpha by the summed weight. An opaque red pixel
      // averaged equally with a transparent one stays at red 255 and gets alpha 128.
      double alphaSum = sum[3] / 255.0;
      double alpha = weightSum > 0 ? sum[3] / weightSum : 0;
      for (int c = 0; c < 3; ++c) {
        double value = alphaSum > 0 ? sum[c] / alphaSum : 0;
        target[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
      }
      target[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
    }
  }
  return out;
}

// Scales a nine-slice by nearest pixel. The borders run left, bottom, right, top, with row 0 at
// the top, and have the same thickness in source and target, so corners are copied unscaled while
// edges and middle stretch.
std::vector<std::uint8_t> SpriteRaster::Slice(const std::vector<std::uint8_t>& pixels, int width, int height,
                                               const int borders[4], int newWidth, int newHeight) {
  if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
      pixels.size() < static_cast<size_t>(width) * height * 4) {
    return {};
  }
  const int sourceColumns[4] = {0, borders[0], width - borders[2], width};
  const int sourceRows[4] = {0, borders[3], height - borders[1], height};
  const int targetColumns[4] = {0, borders[0], newWidth - borders[2], newWidth};
  const int targetRows[4] = {0, borders[3], newHeight - borders[1], newHeight};
  // Borders that do not fit in the target would make its bands overlap, so the result is empty.
  for (int i = 0; i < 3; ++i) {
    if (targetColumns[i] > targetColumns[i + 1] || targetRows[i] > targetRows[i + 1]) return {};
  }
  std::vector<std::uint8_t> out(static_cast<size_t>(newWidth) * newHeight * 4, 0);
  std::vector<int> columnOf(static_cast<size_t>(newWidth));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      int fromX = sourceColumns[column];
      int fromY = sourceRows[row];
      int fromWidth = sourceColumns[column + 1] - fromX;
      int fromHeight = sourceRows[row + 1] - fromY;
      int toX = targetColumns[column];
      int toY = targetRows[row];
      int toWidth = targetColumns[column + 1] - toX;
      int toHeight = targetRows[row + 1] - toY;
      // Skipping an empty band also avoids dividing by zero below; target pixels with no source
      // band stay transparent.
      if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0) continue;
      // Steps of 16.16 fixed point, starting half a step in, pick the nearest source pixel.
      const int stepX = (fromWidth << 16) / toWidth;
      const int stepY = (fromHeight << 16) / toHeight;
      // Stretching 2 columns to 4 gives a step of 32768 and a start of 16384, so the columns
      // picked are 0, 0, 1, 1. With equal widths the step is 65536 and each column maps to itself.
      for (int x = 0, position = stepX / 2; x < toWidth; ++x, position += stepX) {
        columnOf[x] = fromX + (position >> 16);
      }
      for (int y = 0, position = stepY / 2; y < toHeight; ++y, position += stepY) {
        const std::uint8_t* sourceRow = pixels.data() + static_cast<size_t>(fromY + (position >> 16)) * width * 4;
        std::uint8_t* targetRow = out.data() + (static_cast<size_t>(toY + y) * newWidth + toX) * 4;
        for (int x = 0; x < toWidth; ++x) std::memcpy(targetRow + x * 4, sourceRow + columnOf[x] * 4, 4);
      }
    }
  }
  return out;
}

// Multiplies the colours in place and leaves alpha alone. Division rounds down: 200 tinted by 128
// becomes 100. White changes nothing, hence the early return.
void SpriteRaster::Tint(std::vector<std::uint8_t>& pixels, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (red == 255 && green == 255 && blue == 255) return;
  const int factors[3] = {red, green, blue};
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>(pixels[i + c] * factors[c] / 255);
  }
}

// Makes a white square whose alpha holds the shape, so Tint can give it any colour. The side is
// two radii plus two solid pixels in the middle: radius 3 gives 8 pixels, with columns 3 and 4
// between the corners. Radius 0 gives a solid 2 by 2 square.
std::vector<std::uint8_t> SpriteRaster::RoundedCorners(int radius) {
  int size = 2 * radius + 2;
  std::vector<std::uint8_t> out(static_cast<size_t>(size) * size * 4, 255);
  constexpr int samples = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance is measured from the centre of the corner's circle; the middle is solid.
      float cx = x < radius ? static_cast<float>(radius) : (x >= size - radius ? static_cast<float>(size - radius) : -1);
      float cy = y < radius ? static_cast<float>(radius) : (y >= size - radius ? static_cast<float>(size - radius) : -1);
      int covered = samples * samples;
      if (cx >= 0 && cy >= 0) {
        covered = 0;
        for (int sy = 0; sy < samples; ++sy) {
          for (int sx = 0; sx < samples; ++sx) {
            // Samples sit at the middles of a 4 by 4 grid within the pixel. For radius 1 the
            // outermost pixel has 13 of 16 samples inside the circle, giving alpha 207.
            float px = x + (sx + 0.5f) / samples;
            float py = y + (sy + 0.5f) / samples;
            float dx = px - cx;
            float dy = py - cy;
            if (dx * dx + dy * dy <= static_cast<float>(radius * radius)) ++covered;
          }
        }
      }
      out[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(covered * 255 / (samples * samples));
    }
  }
  return out;
}

}  // namespace engine
