/*
 * Hands each floating-point conversion to one of two back ends chosen at compile time: the
 * standard library's own functions where __cpp_lib_to_chars announces them, PortableNumberChars
 * elsewhere. Both take the same arguments, so the methods are written once against the alias
 * Conversions. The macro comes from <charconv>, so the includes must stay above the test.
 */
#include "engine/base/NumberChars.h"

#include "engine/base/PortableNumberChars.h"

namespace engine {

#if defined(__cpp_lib_to_chars)
struct StandardConversions {
  // One template serves the calls with and without a format and precision. The argument's type is
  // kept, so 0.1f is written as "0.1" and not with the longer digits of its double.
  template <class... Arguments>
  static auto Write(Arguments... arguments) {
    return std::to_chars(arguments...);
  }
  template <class T>
  static auto Read(const char* first, const char* last, T& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
  }
};
using Conversions = StandardConversions;
#else
using Conversions = PortableNumberChars;
#endif

std::to_chars_result NumberChars::Write(char* first, char* last, double value) {
  return Conversions::Write(first, last, value);
}

std::to_chars_result NumberChars::Write(char* first, char* last, float value) {
  return Conversions::Write(first, last, value);
}

std::to_chars_result NumberChars::Write(char* first, char* last, double value, std::chars_format format,
                                        int precision) {
  return Conversions::Write(first, last, value, format, precision);
}

std::from_chars_result NumberChars::Read(const char* first, const char* last, double& value,
                                         std::chars_format format) {
  return Conversions::Read(first, last, value, format);
}

std::from_chars_result NumberChars::Read(const char* first, const char* last, float& value,
                                         std::chars_format format) {
  return Conversions::Read(first, last, value, format);
}

}  // namespace engine
