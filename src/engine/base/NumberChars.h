// Floating-point numbers to text and back, as std::to_chars and std::from_chars do them:
// the shortest text that reads back to the very same value, a fixed or general form with
// a precision, and exact reading. Where the standard library lacks the floating-point
// overloads (the browser build's), PortableNumberChars gives the same characters.
#pragma once

#include <charconv>

namespace engine {

class NumberChars {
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
