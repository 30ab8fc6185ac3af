// The size an image file declares for itself, read from its first bytes without decoding
// it. A sprite is refused on that size, and on the size of its file, before the image library
// makes a surface of it: a small file can declare a picture of gigabytes.
#pragma once

#include <string>

namespace engine {

struct SpriteLimits {
  static constexpr double MaxSidePixels = 2048;
  static constexpr unsigned long long MaxFileBytes = 4ull * 1024 * 1024;
};

struct DeclaredImageSize {
  bool Known = false;  // false: the file does not say, or says it in a way not read here
  double Width = 0;
  double Height = 0;
};

// The width and height a PNG's header or an SVG's root element declares.
DeclaredImageSize ReadDeclaredImageSize(const std::string& filePath);

// Empty when the file may be decoded as a sprite; otherwise why not, for a warning.
std::string WhySpriteIsRefused(const std::string& filePath);

}  // namespace engine
