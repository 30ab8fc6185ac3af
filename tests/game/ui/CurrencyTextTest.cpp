/*
 * Checks how an amount becomes the text a player reads, always against the exact string. The table
 * fixes the number itself: floored to whole units, then cut to two decimals with a suffix for each
 * factor of a thousand, and an exponent once the suffixes run out. The other tests put a sprite
 * tag before that number and cover the ways of producing it: a new string, one written over an old
 * text, and one appended to a caption.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/config/CurrencyValue.h"
#include "game/ui/CurrencyText.h"

namespace game {
namespace {

TEST(CurrencyText, FormatCurrencyTable) {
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
  for (const Case& c : cases) EXPECT_EQ(CurrencyText::FormatCurrency(c.Amount), c.Shown) << c.Amount << " " << c.Why;
}

TEST(CurrencyText, CurrencyStringsPutTheSpriteTagFirst) {
  EXPECT_EQ(CurrencyText::MakeCurrencyString("wood", 1500), "<sprite name=wood> 1.50K");
  auto vimble = std::make_shared<Currency>();
  vimble->ID = "vimble";
  // 25.7 is floored to 25, the same as for a plain amount.
  EXPECT_EQ(CurrencyText::MakeCurrencyString(*MakeCurrencyValue(vimble, 25.7)), "<sprite name=vimble> 25");
}

TEST(CurrencyText, WritingOverATextKeepsItsRoom) {
  std::string text = CurrencyText::MakeCurrencyString("vimble", 123456789);
  // Reserving may move the buffer, so it has to come before the address is taken. Both later texts
  // fit in 64 characters, so an unchanged address proves that the string was reused.
  text.reserve(64);
  const char* room = text.data();
  CurrencyText::WriteCurrencyString(text, "wood", 7);
  EXPECT_EQ(text, "<sprite name=wood> 7") << "what was there before is gone";
  CurrencyText::WriteCurrencyString(text, "vimble", 1e15);
  EXPECT_EQ(text, "<sprite name=vimble> 1.00AA");
  EXPECT_EQ(text.data(), room) << "a text that fits its room is written in place, without a new allocation";
  text = "SELL + ";
  CurrencyText::AppendCurrencyString(text, "vimble", 1999.99);
  EXPECT_EQ(text, "SELL + <sprite name=vimble> 1.99K") << "appended after the caption, floored";
}

}  // namespace
}  // namespace game
