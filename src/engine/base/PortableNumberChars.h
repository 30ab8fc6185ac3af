// The floating-point conversions of <charconv> built on fmt (shortest digits that read
// back exactly), the C library's printf (forms with a precision, which it rounds exactly)
// and fast_float (exact reading), for standard libraries that lack them. Every result has
// the characters the standard's own functions give, so saves, logs and balance runs read
// the same in every build; the desktop tests hold the two side by side.
#pragma once

#include <charconv>

namespace engine {

class PortableNumberChars {
 public:
  static std::to_chars_result Write(char* first, char* last, double value);
  static std::to_chars_result Write(char* first, char* last, float value);
  static std::to_chars_result Write(char* first, char* last, double value, std::chars_format format, int precision);
  static std::from_chars_result Read(const char* first, const char* last, double& value,
                                     std::chars_format format = std::chars_format::general);
  static std::from_chars_result Read(const char* first, const char* last, float& value,
                                     std::chars_format format = std::chars_format::general);
};

}  // namespace engine
