/*
 * Checks how amounts are written in the three notations and how a notation is stored and read back
 * by its key. A table of values runs through one formatting test; the values that are not finite
 * numbers and the keys have tests of their own.
 */
#include "game/support/AmountNotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

struct Case {
  double Value;
  Notation Shown;
  const char* Expected;
  const char* Why;
};

// Digits beyond the second decimal are cut, not rounded: 12345 is 12.345e3 and reads 12.34e3, and
// -45678 is cut towards zero to -4.56e4, where rounding would give -4.57e4. Engineering moves the
// point until the exponent is a multiple of three, so 1.23e14 becomes 123.45e12.
const Case Cases[] = {
    {999, Notation::Scientific, "999", "below a thousand every notation writes the whole number"},
    {999, Notation::Engineering, "999", "below a thousand every notation writes the whole number"},
    {1234, Notation::Letters, "1.23K", "the letters are the game's own compact form"},
    {1234, Notation::Scientific, "1.23e3", "the first power of ten shown as such"},
    {1234, Notation::Engineering, "1.23e3", "an exponent of three is already a multiple of three"},
    {12345, Notation::Engineering, "12.34e3", "engineering keeps the exponent at a multiple of three"},
    {123456789012345.0, Notation::Scientific, "1.23e14", "one digit before the point"},
    {123456789012345.0, Notation::Engineering, "123.45e12", "up to three digits before the point"},
    {1.0e15, Notation::Scientific, "1.00e15", "an exact power of ten never reads 10.00e14"},
    {1.0e15, Notation::Engineering, "1.00e15", "an exact power of ten never reads 1000.00e12"},
    {999999, Notation::Engineering, "999.99e3", "the mantissa is cut, never rounded up to 1000.00"},
    {-45678, Notation::Scientific, "-4.56e4", "a debt keeps its sign"},
    {1.5e300, Notation::Engineering, "1.50e300", "far beyond the last letters"},
};

TEST(AmountNotation, WritesEachNotation) {
  for (const Case& test : Cases) {
    EXPECT_EQ(AmountNotation::Format(test.Value, test.Shown), test.Expected) << test.Why << " (" << test.Value << ")";
  }
}

TEST(AmountNotation, ValuesThatAreNotNumbersReadAsTheLettersDo) {
  // Letters are left out of the loop because they are the form the other two have to match.
  for (Notation notation : {Notation::Scientific, Notation::Engineering}) {
    EXPECT_EQ(AmountNotation::Format(std::numeric_limits<double>::infinity(), notation), "Infinity");
    EXPECT_EQ(AmountNotation::Format(std::nan(""), notation), "NaN");
  }
}

TEST(AmountNotation, KeysReadBackAndAnUnknownOneIsTheLetters) {
  for (Notation notation : {Notation::Letters, Notation::Scientific, Notation::Engineering}) {
    // Each notation must have a key of its own, or two of them would read back as the same one.
    EXPECT_EQ(AmountNotation::FromKey(AmountNotation::Key(notation)), notation);
  }
  EXPECT_EQ(AmountNotation::FromKey("roman"), Notation::Letters);
  // An empty key, like an unknown one, falls back to the letters instead of failing.
  EXPECT_EQ(AmountNotation::FromKey(""), Notation::Letters);
}

}  // namespace
}  // namespace game
