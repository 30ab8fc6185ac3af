#include "engine/base/PortableNumberChars.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine {

namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

// The shortest form: fmt finds the shortest digits that read back to the value; the
// standard then asks for fixed or scientific notation, whichever is shorter, fixed on a
// tie, with an exponent of at least two digits.
template <class T>
std::to_chars_result WriteShortest(char* first, char* last, T value) {
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return Copy(first, last, sign + "0");
  std::string text = fmt::format("{}", std::fabs(value));
  // Digits without the point, and the power of ten of the first of them.
  std::string digits;
  int exponent = 0;
  int pointAt = -1;
  std::size_t at = 0;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      pointAt = static_cast<int>(digits.size());
    } else {
      digits += text[at];
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(digits.size());
  if (at < text.size()) exponent = std::stoi(text.substr(at + 1));
  std::size_t leadingZeros = digits.find_first_not_of('0');
  digits.erase(0, leadingZeros);
  exponent += pointAt - 1 - static_cast<int>(leadingZeros);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  std::string exponentDigits = std::to_string(std::abs(exponent));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  scientific += std::string(exponent < 0 ? "e-" : "e+") + exponentDigits;

  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 > count) {
    // A whole number wider than its shortest digits is written out exactly, as printf's
    // fixed form would; it has as many characters as the digits padded with zeros.
    fixed = fmt::format("{:.0f}", std::fabs(static_cast<double>(value)));
  } else if (exponent + 1 == count) {
    fixed = digits;
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

template <class T>
std::from_chars_result ReadFloating(const char* first, const char* last, T& value, std::chars_format format) {
  fast_float::chars_format fastFormat = fast_float::chars_format::general;
  if (format == std::chars_format::fixed) fastFormat = fast_float::chars_format::fixed;
  if (format == std::chars_format::scientific) fastFormat = fast_float::chars_format::scientific;
  T parsed{};
  auto result = fast_float::from_chars(first, last, parsed, fastFormat);
  if (result.ec != std::errc{}) return {result.ptr, result.ec};
  // A number too large for the type, or too small to be anything but zero, is out of range
  // and leaves the value as it was; "inf" and zeros themselves are not.
  const char* digits = first;
  if (digits != result.ptr && (*digits == '-' || *digits == '+')) ++digits;
  bool infinityWritten = digits != result.ptr && (*digits == 'i' || *digits == 'I');
  bool nonZeroDigit = false;
  for (const char* at = digits; at != result.ptr && *at != 'e' && *at != 'E'; ++at) {
    if (*at >= '1' && *at <= '9') nonZeroDigit = true;
  }
  if ((std::isinf(parsed) && !infinityWritten) || (parsed == 0 && nonZeroDigit)) {
    return {result.ptr, std::errc::result_out_of_range};
  }
  value = parsed;
  return {result.ptr, result.ec};
}

}  // namespace

std::to_chars_result PortableNumberChars::Write(char* first, char* last, double value) {
  return WriteShortest(first, last, value);
}

std::to_chars_result PortableNumberChars::Write(char* first, char* last, float value) {
  return WriteShortest(first, last, value);
}

std::to_chars_result PortableNumberChars::Write(char* first, char* last, double value, std::chars_format format,
                                                int precision) {
  const char* pattern = "%.*g";
  if (format == std::chars_format::fixed) pattern = "%.*f";
  if (format == std::chars_format::scientific) pattern = "%.*e";
  if (format == std::chars_format::hex) pattern = "%.*a";
  int length = std::snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0) return {last, std::errc::value_too_large};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  text.resize(static_cast<std::size_t>(length));
  if (format == std::chars_format::hex && text.size() > 2) {
    // The standard's hexadecimal form has no "0x" in front.
    std::size_t prefix = text.find("0x");
    if (prefix != std::string::npos) text.erase(prefix, 2);
  }
  return Copy(first, last, text);
}

std::from_chars_result PortableNumberChars::Read(const char* first, const char* last, double& value,
                                                 std::chars_format format) {
  return ReadFloating(first, last, value, format);
}

std::from_chars_result PortableNumberChars::Read(const char* first, const char* last, float& value,
                                                 std::chars_format format) {
  return ReadFloating(first, last, value, format);
}

}  // namespace engine
