// NumberText: numbers as text, the same on every device. Sheets and saved values are read
// in the invariant form ("." as decimal mark, no group separators); saved doubles are
// written as the shortest text that reads back to the very same double, so a save and a
// restore keep every balance bit for bit. Saved text that is not in the invariant form,
// as an older save written in a device's own locale may be, is tried in that locale.
#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace game {

class NumberText {
 public:
  NumberText() = delete;

  // The shortest text that reads back as the same double (exponent form for very large or
  // very small magnitudes, e.g. 1e+20). Not-a-number and the infinities are written as
  // NaN, Infinity and -Infinity, which no reader here accepts.
  static std::string RoundTrip(double value);

  // Optional white space, an optional sign, digits with an optional "." and fraction, an
  // optional exponent, optional white space. False when the text does not read or the value
  // does not fit the type.
  static bool TryParseDouble(std::string_view text, double& value);
  static bool TryParseFloat(std::string_view text, float& value);
  // Optional white space, an optional sign, digits, optional white space; it must fit 32 bits.
  static bool TryParseInt32(std::string_view text, std::int32_t& value);
  // true or false in any letter case, white space around ignored.
  static bool TryParseBool(std::string_view text, bool& value);

  // A number in the given locale's own form (its decimal mark and group separators).
  static bool TryParseDouble(std::string_view text, const std::locale& locale, double& value);
  // A stored double: the invariant form first, then the device's locale.
  static bool TryParseStoredDouble(std::string_view text, double& value);

  // The device's locale as the environment sets it; the classic locale when that is unknown.
  static const std::locale& CurrentLocale();
};

}  // namespace game
