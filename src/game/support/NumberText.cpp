/*
 * Turns text into numbers and back, with a strict reader and a locale-aware one. Both strict
 * floating-point readers go through ParseFloating, where NumberBody checks the whole spelling
 * before any conversion. TryParseStoredDouble tries that path first and the stream-based locale
 * reader second. A reader writes its output only on success, so the caller's previous value
 * survives a failed read.
 */
#include "game/support/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/NumberChars.h"

namespace game {

namespace {

// Compared by hand because std::isspace and its kin follow the C locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Checks the invariant number form and returns the part std::from_chars can read: the
// trimmed text without a leading "+". Empty when the text is not a number.
std::string_view NumberBody(std::string_view text, bool& negative) {
  text = Trim(text);
  negative = false;
  // Either sign is cut off and only the minus is remembered. A second one, as in "--5", then meets
  // the digit scan and fails.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t at = 0;
  std::size_t integerDigits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++integerDigits;
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++fractionDigits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not. Words such
  // as "NaN" and "Infinity" also end here.
  if (integerDigits + fractionDigits == 0) return {};
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t exponentDigits = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return {};
  }
  // Anything left over rejects the text, so "1,234" fails at its comma instead of reading as 1.
  if (at != text.size()) return {};
  return text;
}

template <class T>
bool ParseFloating(std::string_view text, T& value) {
  bool negative;
  std::string_view body = NumberBody(text, negative);
  if (body.empty()) return false;
  T parsed{};
  auto result = engine::NumberChars::Read(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
  if (result.ec != std::errc{} || result.ptr != body.data() + body.size() || !std::isfinite(parsed)) return false;
  // Negating afterwards keeps the sign of zero: "-0" gives negative zero.
  value = negative ? -parsed : parsed;
  return true;
}

}  // namespace

std::string NumberText::RoundTrip(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  auto result = engine::NumberChars::Write(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool NumberText::TryParseDouble(std::string_view text, double& value) { return ParseFloating(text, value); }

bool NumberText::TryParseFloat(std::string_view text, float& value) { return ParseFloating(text, value); }

bool NumberText::TryParseInt32(std::string_view text, std::int32_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // std::from_chars takes a minus itself, so without this test "--5" would read as 5.
  if (text.empty() || !IsDigit(text.front())) return false;
  // Read the magnitude wide so that -2147483648 still fits.
  std::int64_t magnitude = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
  std::int64_t signedValue = negative ? -magnitude : magnitude;
  // The limits are uneven: -2147483648 passes, 2147483648 does not.
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = static_cast<std::int32_t>(signedValue);
  return true;
}

bool NumberText::TryParseBool(std::string_view text, bool& value) {
  text = Trim(text);
  auto equalsIgnoringCase = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // std::tolower is undefined for negative char values, hence the cast.
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) {
    value = true;
    return true;
  }
  if (equalsIgnoringCase("false")) {
    value = false;
    return true;
  }
  return false;
}

bool NumberText::TryParseDouble(std::string_view text, const std::locale& locale, double& value) {
  std::istringstream in{std::string(text)};
  // Must precede the extraction, which takes its decimal mark and grouping from the stream's
  // locale.
  in.imbue(locale);
  double parsed = 0;
  in >> parsed;
  if (in.fail()) return false;
  in >> std::ws;
  // Tested after the white space is skipped, so "12 " passes and "12 x" fails.
  if (!in.eof() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool NumberText::TryParseStoredDouble(std::string_view text, double& value) {
  // The order matters: "1.234" must stay 1.234, though a locale that groups with points could read
  // it as 1234.
  return TryParseDouble(text, value) || TryParseDouble(text, CurrentLocale(), value);
}

const std::locale& NumberText::CurrentLocale() {
  // Built on the first call and kept, so later changes to the environment go unnoticed.
  // std::locale("") throws when the environment names an unknown locale.
  static const std::locale current = [] {
    try {
      return std::locale("");
    } catch (const std::exception&) {
      return std::locale::classic();
    }
  }();
  return current;
}

}  // namespace game
