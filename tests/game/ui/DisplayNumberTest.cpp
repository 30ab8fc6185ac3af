/*
 * Pins down the exact text the player sees for rates, general amounts and durations. Each test
 * walks a table of inputs and expected strings and streams the row's reason or input into the
 * failure message, so a failing row names itself. The rows share no object, so a new case can go
 * anywhere in its table.
 */
#include "game/ui/DisplayNumber.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NoBreak.h"

namespace game {
namespace {

struct RateCase {
  double Rate;
  const char* Shown;
  const char* Why;
};

TEST(DisplayNumberTest, RateShowsAtMostTwoRoundedDecimalsWithoutTrailingZeros) {
  const RateCase cases[] = {
      {1.5, "1.5/s", "one decimal stays one decimal"},
      {2, "2/s", "a whole rate has no point"},
      {0.333, "0.33/s", "cut to two decimals"},
      {0.336, "0.34/s", "rounded, not cut"},
      {0, "0/s", "zero keeps its integer digit"},
      {0.5, "0.5/s", "at least one integer digit"},
      {-0.25, "-0.25/s", "a negative rate keeps its sign"},
      {-0.001, "0/s", "a rate that rounds to nothing has no sign"},
      {12345.678, "12345.68/s", "no group separators"},
      {1.999, "2/s", "rounding up drops the decimals"},
  };
  for (const RateCase& c : cases) EXPECT_EQ(DisplayNumber::RatePerSecond(c.Rate), c.Shown) << c.Why;
}

struct GeneralCase {
  double Value;
  int Digits;
  const char* Shown;
  const char* Why;
};

// Digits counts significant digits, not decimals: at seven digits a tenth held in single precision
// and multiplied by 100 reads 10. Fifteen digits cannot hold the sixteen of 1e15, so that value
// takes the exponent form.
TEST(DisplayNumberTest, GeneralFormKeepsTheSignificantDigitsAndDropsTrailingZeros) {
  const GeneralCase cases[] = {
      {2, 15, "2", "a whole amount"},
      {0.5, 15, "0.5", "a fraction"},
      {1234567, 15, "1234567", "no group separators"},
      {static_cast<double>(0.25f * 100.0f), 7, "25", "a quarter as a percentage"},
      {static_cast<double>(0.025f * 100.0f), 7, "2.5", "a fortieth as a percentage"},
      {static_cast<double>(0.1f * 100.0f), 7, "10", "single precision noise stays below seven digits"},
      {0.1, 15, "0.1", "double precision noise stays below fifteen digits"},
      {1e15, 15, "1E+15", "too large for fifteen digits"},
      {0, 15, "0", "zero"},
  };
  for (const GeneralCase& c : cases) EXPECT_EQ(DisplayNumber::General(c.Value, c.Digits), c.Shown) << c.Why;
}

}  // namespace
}  // namespace game

TEST(DisplayNumberTest, DurationReadsAsAPlayerSaysIt) {
  struct Case {
    double Seconds;
    const char* Expected;  // "_" is the no-break space that holds a number to its unit
  };
  // Units are cut, never rounded up: 12 * 60 + 59 seconds stay at 12 minutes, and once days appear
  // the minutes are dropped. Negative and NaN input both read as zero seconds. The last row equals
  // 1e15 seconds cut to whole hours.
  const Case cases[] = {
      {0, "0_s"},          {-30, "0_s"},           {std::nan(""), "0_s"},  {45.9, "45_s"},
      {60, "1_min"},       {12 * 60 + 59, "12_min"}, {3600, "1_h 00_min"}, {2 * 3600 + 5 * 60, "2_h 05_min"},
      {21600, "6_h 00_min"}, {86400 + 4 * 3600 + 59, "1_d 4_h"},
      // A damaged save's absence: the count is cut before it is converted to a whole number.
      {1e308, "11574074074_d 1_h"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(game::DisplayNumber::Duration(test.Seconds), game::testing::NoBreak(test.Expected)) << test.Seconds;
  }
}
