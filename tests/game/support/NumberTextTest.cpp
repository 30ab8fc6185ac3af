/*
 * Checks the reading and writing of numbers as text, independent of the device's language. Tables
 * cover which texts are read as doubles, integers and booleans and which are refused. Further
 * tests check that single precision is exact, that a written double reads back to the same bits,
 * and that a reader given a locale accepts that locale's marks, which the plain reader refuses.
 */
#include "game/support/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

namespace game {
namespace {

TEST(NumberTextDoubles, ReadTheInvariantFormOnly) {
  struct Case {
    const char* Text;
    bool Reads;
    double Value;
  };
  // Blanks around a number are allowed, blanks inside it are not. A comma is refused even as a
  // group separator, so 1,000 is neither 1 nor 1000, and a text must be a number to its end, which
  // rules out 12ab and 1e.
  const Case cases[] = {
      {"10", true, 10},         {" 2.5 ", true, 2.5},    {"-3", true, -3},       {"+4", true, 4},
      {"1e3", true, 1000},      {"1.5E-2", true, 0.015}, {".5", true, 0.5},      {"5.", true, 5},
      {"\t7\r", true, 7},       {"", false, 0},          {" ", false, 0},        {"1,5", false, 0},
      {"1,000", false, 0},      {"abc", false, 0},       {"12ab", false, 0},     {"nan", false, 0},
      {"inf", false, 0},        {"0x10", false, 0},      {"1e", false, 0},       {"- 1", false, 0},
      {"1e999", false, 0},      {"e5", false, 0},        {".", false, 0},        {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    double value = -999;
    EXPECT_EQ(NumberText::TryParseDouble(c.Text, value), c.Reads) << '"' << c.Text << '"';
    // A value is compared only after a successful read; these cases say nothing about what it
    // holds after a refusal.
    if (c.Reads) {
      EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
    }
  }
}

// Reading a double first and narrowing it afterwards rounds twice and can miss the nearest float
// by one step, so the results are compared exactly with float literals.
TEST(NumberTextFloats, AreRoundedOnceToSinglePrecision) {
  float value = 0;
  ASSERT_TRUE(NumberText::TryParseFloat("1.15", value));
  EXPECT_EQ(value, 1.15f);
  ASSERT_TRUE(NumberText::TryParseFloat("0.005", value));
  EXPECT_EQ(value, 0.005f);
  // The largest float is about 3.4e38. The same text would still fit a double.
  EXPECT_FALSE(NumberText::TryParseFloat("1e39", value)) << "too large for a float";
}

TEST(NumberTextIntegersAndBooleans, ReadTheirForms) {
  struct IntCase {
    const char* Text;
    bool Reads;
    std::int32_t Value;
  };
  // The range is tested at its edges: 2147483647 is read and one more is refused, while
  // -2147483648 is still read. A whole value in exponent form, such as 1e2, is not an integer
  // text.
  const IntCase ints[] = {{"25", true, 25},      {" -1 ", true, -1},         {"+3", true, 3},
                          {"2.5", false, 0},     {"", false, 0},             {"2147483647", true, 2147483647},
                          {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}, {"1e2", false, 0}};
  for (const IntCase& c : ints) {
    std::int32_t value = -999;
    EXPECT_EQ(NumberText::TryParseInt32(c.Text, value), c.Reads) << '"' << c.Text << '"';
    if (c.Reads) {
      EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
    }
  }
  struct BoolCase {
    const char* Text;
    bool Reads;
    bool Value;
  };
  const BoolCase bools[] = {{"TRUE", true, true}, {" false ", true, false}, {"True", true, true},
                            {"yes", false, false}, {"1", false, false},     {"", false, false}};
  for (const BoolCase& c : bools) {
    // Starting from the opposite of the expected value exposes a reader that reports success
    // without writing its result.
    bool value = !c.Value;
    EXPECT_EQ(NumberText::TryParseBool(c.Text, value), c.Reads) << '"' << c.Text << '"';
    if (c.Reads) {
      EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
    }
  }
}

TEST(NumberTextRoundTrip, ReadsBackBitForBit) {
  // These values need care: 0.1 + 0.2 differs from 0.3 in its last digits, 5e-324 is the smallest
  // positive double, and the last value is one step above 1.
  const double values[] = {0.0,     1234.5,  0.1 + 0.2, 1800000000.123456, 1.0 / 3.0, 1e300, 5e-324,
                           -2.75,   123456789012345678.0, std::nextafter(1.0, 2.0)};
  for (double value : values) {
    std::string text = NumberText::RoundTrip(value);
    double back = 0;
    ASSERT_TRUE(NumberText::TryParseDouble(text, back)) << text;
    // The bits are compared because == would accept -0.0 for 0.0.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << "no group separators or locale marks";
  }
  EXPECT_EQ(NumberText::RoundTrip(1234.5), "1234.5");
  EXPECT_EQ(NumberText::RoundTrip(std::numeric_limits<double>::quiet_NaN()), "NaN");
  double unused;
  // RoundTrip writes NaN as a word, and it is the reading side that stops it from coming back as a
  // balance.
  EXPECT_FALSE(NumberText::TryParseStoredDouble("NaN", unused)) << "a damaged balance is not read back";
}

// A locale whose decimal mark is a comma and whose group separator is a point, as many
// devices use, made here so the test needs no installed locale.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with the value 3 asks for groups of three digits, and the last size given
  // repeats for the groups further left.
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextLocale, AcceptsADevicesOwnFormAsAFallback) {
  // The locale takes over the facet and deletes it with its last copy, so it must not be deleted
  // here.
  std::locale comma(std::locale::classic(), new CommaDecimal);
  double value = 0;
  ASSERT_TRUE(NumberText::TryParseDouble("1234,5", comma, value));
  EXPECT_EQ(value, 1234.5);
  // The point only separates groups here, so the value is 1234.5 and not 1.234.
  ASSERT_TRUE(NumberText::TryParseDouble("1.234,5", comma, value));
  EXPECT_EQ(value, 1234.5);
  EXPECT_FALSE(NumberText::TryParseDouble("12ab", comma, value));
  EXPECT_FALSE(NumberText::TryParseDouble("", comma, value));
  EXPECT_FALSE(NumberText::TryParseDouble("1234,5", value)) << "the invariant reader never takes a comma";
}

}  // namespace
}  // namespace game
