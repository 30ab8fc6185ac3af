/*
 * Pins the text players see for amounts. Two tables run values through Game::FormatCurrency, which
 * floors and then cuts, and Krel::FormatDouble, which rounds to a whole number before it shortens.
 * The last test checks that both forms of MakeCurrencyString put a sprite tag and a space before
 * the shortened amount. None of the tests builds a scene or an engine, and the cases don't depend
 * on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/config/CurrencyValue.h"
#include "game/core/Game.h"
#include "game/support/Krel.h"

namespace game {
namespace {

TEST(AmountFormatting, FormatCurrencyTable) {
  struct Case {
    double Amount;
    const char* Shown;
    const char* Why;
  };
  const Case cases[] = {
      {999.9, "999", "below four digits the whole number shows, floored"},
      {1000, "1.00K", ""},
      {1234, "1.23K", ""},
      {12345.9, "12.34K", "floored, then cut"},
      {999999, "999.99K", ""},
      {1e6, "1.00M", ""},
      {123456789, "123.45M", ""},
      {1e12, "1.00T", ""},
      {1e15, "1.00AA", "doubled letters after T"},
      {1e18, "1.00BB", ""},
      {9.99e92, "999.00ZZ", "fifteen significant digits, not the binary expansion 998.99..."},
      {1e93, "1.00e+93", "exponent form after ZZ"},
      {0, "0", ""},
      {999.99, "999", ""},
      {1999.99, "1.99K", "never rounded up to 2.00K"},
      {0.9, "0", "the part below one unit never shows"},
      {1e16, "10.00AA", ""},
      {1.5e17, "150.00AA", ""},
      {1e90, "1.00ZZ", "the last doubled letters"},
      {1e96, "1.00e+96", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Game::FormatCurrency(c.Amount), c.Shown) << c.Amount << " " << c.Why;
}

TEST(AmountFormatting, FormatDoubleSettings) {
  struct Case {
    double Value;
    int RoundAt;
    int RoundTo;
    const char* Separator;
    bool ForceSign;
    const char* Shown;
  };
  // RoundAt is the digit count from which a value is shortened, and rounding to a whole number
  // comes first: 999.6 becomes 1000, four digits, so 1.00K, while 999.4 stays 999. Halves go away
  // from zero. RoundTo 5 on 123456 gives 123.456K, since only three digits are left behind the
  // point.
  const Case cases[] = {
      {1234, 4, 2, " ", true, "+1.23 K"},
      {1234, 4, 0, "", false, "1K"},
      {999.6, 4, 2, "", false, "1.00K"},
      {999.4, 4, 2, "", false, "999"},
      {2.5, 4, 2, "", false, "3"},
      {-2.5, 4, 2, "", false, "-3"},
      {12, 2, 2, "", false, "12Unused"},
      {5, 4, 2, "", true, "5"},
      {-1234, 4, 2, "", false, "-1.23K"},
      {-999, 4, 2, "", false, "-999"},
      {-0.3, 4, 2, "", false, "0"},
      {123456, 4, 5, "", false, "123.456K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Krel::FormatDouble(c.Value, c.RoundAt, c.RoundTo, c.Separator, c.ForceSign), c.Shown) << c.Value;
  }
  EXPECT_EQ(Krel::FormatDouble(1234), "1.23K") << "the defaults are 4, 2, no separator, no sign";
  EXPECT_EQ(Krel::FormatDouble(std::nan("")), "NaN");
}

TEST(AmountFormatting, CurrencyStringsPutTheSpriteTagFirst) {
  EXPECT_EQ(Game::MakeCurrencyString("wood", 1500), "<sprite name=wood> 1.50K");
  auto vimble = std::make_shared<Currency>();
  vimble->ID = "vimble";
  EXPECT_EQ(Game::MakeCurrencyString(*MakeCurrencyValue(vimble, 25.7)), "<sprite name=vimble> 25");
}

}  // namespace
}  // namespace game
