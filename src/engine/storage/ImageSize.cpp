/*
 * Decides whether a picture may be decoded from its file's length and its first 16 KB.
 * WhySpriteIsRefused checks the length first, then asks ReadDeclaredImageSize for the declared
 * sides. That function knows a PNG by its signature and takes the numbers from fixed offsets;
 * other content is searched as text for an svg tag. When either side cannot be worked out, Known
 * stays false and only the file's length counts.
 */
#include "engine/storage/ImageSize.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {

namespace {

// An SVG length in pixels: a number with no unit or px, or one of the absolute units at
// 96 pixels to the inch. Percentages and font-relative units say nothing about pixels.
std::optional<double> SvgLength(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  // strtod stops at the first character that is not part of the number, so the rest is the unit:
  // "12pt" leaves "pt" and gives 12 * 96 / 72 = 16 pixels.
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (unit.empty() || unit == "px") return value;
  if (unit == "in") return value * 96;
  if (unit == "cm") return value * 96 / 2.54;
  if (unit == "mm") return value * 96 / 25.4;
  if (unit == "pt") return value * 96 / 72;
  if (unit == "pc") return value * 16;
  return std::nullopt;
}

// The value of an attribute of one tag's text, or nothing.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // The name must follow white space, or a search for "width" would also match inside
    // "stroke-width".
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t equals = at + name.size();
    while (equals < tag.size() && std::isspace(static_cast<unsigned char>(tag[equals]))) ++equals;
    if (equals >= tag.size() || tag[equals] != '=') continue;
    std::size_t quote = tag.find_first_of("\"'", equals);
    if (quote == std::string::npos) return std::nullopt;
    std::size_t close = tag.find(tag[quote], quote + 1);
    if (close == std::string::npos) return std::nullopt;
    return tag.substr(quote + 1, close - quote - 1);
  }
  return std::nullopt;
}

DeclaredImageSize SvgSize(const std::string& head) {
  DeclaredImageSize size;
  const std::size_t open = head.find("<svg");
  if (open == std::string::npos) return size;
  const std::size_t close = head.find('>', open);
  const std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  std::optional<double> width, height;
  if (auto text = Attribute(tag, "width")) width = SvgLength(*text);
  if (auto text = Attribute(tag, "height")) height = SvgLength(*text);
  // The viewBox fills in only a missing side: width="12" with viewBox="0 0 24 48" gives 12 x 48.
  if ((!width || !height)) {
    if (auto box = Attribute(tag, "viewBox")) {
      double numbers[4] = {};
      const char* at = box->c_str();
      int read = 0;
      for (; read < 4; ++read) {
        while (*at == ',' || std::isspace(static_cast<unsigned char>(*at))) ++at;
        char* end = nullptr;
        numbers[read] = std::strtod(at, &end);
        if (end == at) break;
        at = end;
      }
      if (read == 4) {
        if (!width) width = numbers[2];
        if (!height) height = numbers[3];
      }
    }
  }
  if (width && height) size = {true, *width, *height};
  return size;
}

}  // namespace

DeclaredImageSize ReadDeclaredImageSize(const std::string& filePath) {
  std::ifstream file(filePath, std::ios::binary);
  // The root element of any real SVG starts within its first few kilobytes.
  std::string head(16 * 1024, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to what was really read; a file that cannot be opened leaves nothing here and ends as an
  // unknown size.
  head.resize(static_cast<std::size_t>(file.gcount()));
  static const std::string pngSignature = "\x89PNG\r\n\x1a\n";
  if (head.rfind(pngSignature, 0) == 0) {
    // The first chunk is IHDR: its width and height are big-endian 32-bit numbers.
    if (head.size() < 24 || head.compare(12, 4, "IHDR") != 0) return {};
    auto word = [&](std::size_t at) {
      double value = 0;
      // Without the cast, bytes from 0x80 up would count as negative where char is signed. Bytes
      // 0, 0, 8, 0 give 8 * 256 = 2048.
      for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(head[at + i]);
      return value;
    };
    return {true, word(16), word(20)};
  }
  return SvgSize(head);
}

std::string WhySpriteIsRefused(const std::string& filePath) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(filePath, error);
  // On an error file_size returns the largest value of its type, so an error must be ruled out
  // before comparing.
  if (!error && bytes > SpriteLimits::MaxFileBytes) {
    return "the file is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(SpriteLimits::MaxFileBytes) +
           " a sprite may have";
  }
  const DeclaredImageSize size = ReadDeclaredImageSize(filePath);
  // The negated <= also refuses a NaN, which strtod can return; a side of exactly 2048 passes.
  if (size.Known && !(size.Width <= SpriteLimits::MaxSidePixels && size.Height <= SpriteLimits::MaxSidePixels)) {
    char text[96];
    // snprintf cuts long output to fit the buffer, which matters because a side of 1e300 prints as
    // 301 digits.
    std::snprintf(text, sizeof text, "it declares %.0f x %.0f pixels, more than %.0f a side", size.Width, size.Height,
                  SpriteLimits::MaxSidePixels);
    return text;
  }
  return "";
}

}  // namespace engine
