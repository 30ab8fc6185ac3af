// The browser build writes and reads numbers through PortableNumberChars; saves and balance
// runs must come out the same there as here, so every case is held against the standard
// library's own conversions, character for character.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/base/PortableNumberChars.h"

using namespace engine;

namespace {

template <class T>
std::string Standard(T value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 64 always suffice and the result code needs no check.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// T must stay the caller's own type: the shortest digits depend on it. Widened to double first,
// 0.1f would come out as 0.10000000149011612 instead of 0.1. A failed write is recorded as a test
// failure, and the text up to the returned pointer is still compared.
template <class T>
std::string Portable(T value) {
  char buffer[64];
  auto result = PortableNumberChars::Write(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(buffer, result.ptr);
}

std::string Standard(double value, std::chars_format format, int precision) {
  // Fixed notation sets the size: DBL_MAX has 309 digits before the point, so with two decimals it
  // takes 312 characters.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

std::string Portable(double value, std::chars_format format, int precision) {
  char buffer[400];
  auto result = PortableNumberChars::Write(buffer, buffer + sizeof buffer, value, format, precision);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(buffer, result.ptr);
}

// Values where the choice between fixed and scientific notation, the exponent's width or
// the digit count is on an edge.
constexpr double EdgeDoubles[] = {
    0.0, -0.0, 1, -1, 0.1, 0.2, 0.3, 1.5, 10, 100, 1000, 10000, 1e5, 1e15, 1e16, 1e17, 1e20, 1e21, 1e22, 1e23,
    123456, 1234567, 12345678901234567890.0, 0.001, 0.0001, 0.00012, 1e-5, 1e-7, 1.5e-7, 5e-324, 2.2250738585072014e-308,
    DBL_MAX, DBL_MIN, DBL_EPSILON, 9007199254740992.0, 9007199254740993.0, 3.141592653589793, 2.718281828459045,
    1.0 / 3, 2.0 / 3, 100.25, 1e100, 1.7976931348623157e308, 4.35, 0.5, 25, 1e-100, 123.456e-300,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

// Floats hold every integer only up to 16777216, so 16777217.0f is rounded to that same value and
// both entries must print alike. 1.4e-45f is the smallest float above zero.
constexpr float EdgeFloats[] = {
    0.0f, -0.0f, 1, 0.1f, 0.2f, 0.3f, 1.5f, 1e7f, 1e8f, 1e10f, 16777216.0f, 16777217.0f, 0.001f, 0.0001f, 1e-5f,
    FLT_MAX, FLT_MIN, FLT_EPSILON, 1.4e-45f, 3.4028235e38f, 123456.789f, 1.0f / 3, 0.05f, 4.35f,
    std::numeric_limits<float>::infinity(),
};

}  // namespace

TEST(PortableNumberCharsTest, ShortestFormMatchesTheStandardLibrary) {
  // Texts are compared rather than numbers, which also tells -0 from 0, two values that == calls
  // equal.
  for (double value : EdgeDoubles) EXPECT_EQ(Portable(value), Standard(value)) << "double " << Standard(value);
  for (float value : EdgeFloats) EXPECT_EQ(Portable(value), Standard(value)) << "float " << Standard(value);
  EXPECT_EQ(Portable(std::numeric_limits<double>::quiet_NaN()), Standard(std::numeric_limits<double>::quiet_NaN()));

  // Random bit patterns reach every exponent and every digit count; powers of ten and
  // small integers are where the notation changes.
  std::mt19937_64 random(20261223);
  // A broken writer would fail on nearly every pattern, so the loop ends once five mismatches are
  // counted. One round can add two, a double and a float, so up to six may be reported. The fixed
  // seed gives the same patterns on every run.
  int mismatches = 0;
  for (int i = 0; i < 100000 && mismatches < 5; ++i) {
    double value = std::bit_cast<double>(random());
    // The float takes the low 32 bits of a second draw, so it is independent of the double tested
    // beside it.
    float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(value) && Portable(value) != Standard(value)) {
      ++mismatches;
      ADD_FAILURE() << "double " << Standard(value) << " written as " << Portable(value);
    }
    if (!std::isnan(single) && Portable(single) != Standard(single)) {
      ++mismatches;
      ADD_FAILURE() << "float " << Standard(single) << " written as " << Portable(single);
    }
  }
  // The products run from 1e-30 to about 1e36, inside the normal range of a float as well, so the
  // casts below neither overflow to infinity nor lose digits to denormals.
  for (int power = -30; power <= 30; ++power) {
    for (double digits : {1.0, 1.5, 12.0, 123.0, 1234.5, 999999.0}) {
      double value = digits * std::pow(10.0, power);
      EXPECT_EQ(Portable(value), Standard(value));
      EXPECT_EQ(Portable(static_cast<float>(value)), Standard(static_cast<float>(value)));
    }
  }
}

TEST(PortableNumberCharsTest, FormsWithAPrecisionMatchTheStandardLibrary) {
  // Precision counts significant digits in the general form but digits after the point in the
  // other two: 1234.5678 with general 3 is 1.23e+03, with fixed 2 it is 1234.57.
  struct Form {
    std::chars_format Format;
    int Precision;
  };
  // The game's captions use the general form with a few digits and rates two fixed decimals.
  constexpr Form Forms[] = {
      {std::chars_format::general, 1}, {std::chars_format::general, 3}, {std::chars_format::general, 4},
      {std::chars_format::general, 17}, {std::chars_format::fixed, 0}, {std::chars_format::fixed, 2},
      {std::chars_format::scientific, 3},
  };
  for (const Form& form : Forms) {
    for (double value : EdgeDoubles) {
      EXPECT_EQ(Portable(value, form.Format, form.Precision), Standard(value, form.Format, form.Precision))
          << Standard(value) << " precision " << form.Precision;
    }
    // Decimal halves test the rounding. 0.125 is exact in binary, a true tie, and goes to the even
    // digit: 0.12 with two decimals. 0.005 is stored slightly above its half and becomes 0.01,
    // while 0.015 is stored slightly below and becomes 0.01 too. 999.995 carries through all its
    // nines: general 3 gives 1e+03.
    for (double value : {0.005, 0.015, 0.125, 2.5, 1234.5678, 999.995, 99999.5}) {
      EXPECT_EQ(Portable(value, form.Format, form.Precision), Standard(value, form.Format, form.Precision));
    }
  }
}

TEST(PortableNumberCharsTest, ReadingMatchesTheStandardLibrary) {
  // Text the game writes, text a designer types, and text that stops early or is no number.
  const std::string Texts[] = {"0",     "1.5",  "-2.25", "1e10", "1E-7", "0.1",        "123456789012345678901234567890",
                               "5e-324", "1e400", "2.2250738585072011e-308", ".5", "7.", "3.14abc", "abc", "", "-",
                               "1e",     "inf",  "nan", "0x10"};
  for (const std::string& text : Texts) {
    const char* first = text.data();
    const char* last = first + text.size();
    double standardDouble = -1;
    double portableDouble = -1;
    auto expected = std::from_chars(first, last, standardDouble);
    auto actual = PortableNumberChars::Read(first, last, portableDouble);
    // The end pointer matters as much as the error code, since a caller goes on reading from it:
    // "3.14abc" stops after 4 characters, "1e" after 1 because an exponent needs digits, and
    // "0x10" after the 0.
    EXPECT_EQ(actual.ec, expected.ec) << '"' << text << '"';
    EXPECT_EQ(actual.ptr - first, expected.ptr - first) << '"' << text << '"';
    // Values are compared only after a successful read, and bit by bit, so a result one step off
    // or a zero of the wrong sign fails. NaN is left out because many bit patterns stand for it.
    if (expected.ec == std::errc{} && !std::isnan(standardDouble)) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(portableDouble), std::bit_cast<std::uint64_t>(standardDouble)) << text;
    }
    // Floats are read on their own, not narrowed from the double, because their range differs:
    // "5e-324" is a valid double but too small for a float.
    float standardFloat = -1;
    float portableFloat = -1;
    auto expectedFloat = std::from_chars(first, last, standardFloat);
    auto actualFloat = PortableNumberChars::Read(first, last, portableFloat);
    EXPECT_EQ(actualFloat.ec, expectedFloat.ec) << '"' << text << '"';
    if (expectedFloat.ec == std::errc{} && !std::isnan(standardFloat)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(portableFloat), std::bit_cast<std::uint32_t>(standardFloat)) << text;
    }
  }
}

TEST(PortableNumberCharsTest, TooSmallABufferIsReportedAndLeftUnfinished) {
  // Four characters are too few for either form: 123456.5 needs 8 and 123456.50 needs 9. As with
  // std::to_chars, the pointer then equals the end of the buffer.
  char buffer[4];
  auto shortest = PortableNumberChars::Write(buffer, buffer + sizeof buffer, 123456.5);
  EXPECT_EQ(shortest.ec, std::errc::value_too_large);
  EXPECT_EQ(shortest.ptr, buffer + sizeof buffer);
  auto fixed = PortableNumberChars::Write(buffer, buffer + sizeof buffer, 123456.5, std::chars_format::fixed, 2);
  EXPECT_EQ(fixed.ec, std::errc::value_too_large);
}
