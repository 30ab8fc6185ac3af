#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontCache.h"

using namespace engine;

namespace {

TextDraw Text(const char* rich, float pixelSize) {
  TextDraw text;
  text.Runs = ParseRichText(rich);
  // Keeps one sprite slot for each parsed run, at the same index. The slots start empty, and a
  // test fills the one whose run is a sprite.
  text.RunSprites.resize(text.Runs.size());
  text.PixelSize = pixelSize;
  return text;
}

// Twice as wide as high, so a layout that ignored the proportions would give a different width.
Sprite WideSprite() {
  auto data = std::make_shared<Sprite::Data>();
  data->Width = 20;
  data->Height = 10;
  data->Pixels.assign(20 * 10 * 4, 255);
  return Sprite(data);
}

struct TextLayoutFixture : ::testing::Test {
  FontCache fonts;
  // Measures in the regular weight only, so it suits texts whose weight is left at its default.
  int Width(const char* text, int size) { return fonts.MeasureWidth(FontWeight::Regular, size, text); }
};

}  // namespace

TEST_F(TextLayoutFixture, WrapsAtSpacesOnlyWhereALineWouldLeaveTheBox) {
  struct Case {
    const char* Why;
    const char* Text;
    bool Wrap;
    float BoxWidth;
    int Lines;
  };
  // The boxes below are these widths plus 2 pixels of slack, so each break is forced by the next
  // word and not by rounding.
  const int oneWord = Width("Upgrade", 20);
  const int twoWords = Width("Upgrade all", 20);
  const Case cases[] = {
      {"a wide box keeps one line", "Upgrade all crafters", true, 1000, 1},
      {"a box for two words breaks before the third", "Upgrade all crafters", true, twoWords + 2.0f, 2},
      {"a box for one word puts each word on its own line", "Upgrade all crafters", true, oneWord + 2.0f, 3},
      {"without word wrap only line feeds break", "Upgrade all crafters", false, 10, 1},
      {"a line feed always breaks", "Manage:\n5", true, 1000, 2},
      {"two line feeds make an empty line between", "a\n\nb", true, 1000, 3},
      {"a word longer than the box stays whole on its line", "Supercalifragilistic", true, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    TextDraw text = Text(c.Text, 20);
    text.WordWrap = c.Wrap;
    TextLayoutResult result = TextLayout::Lay(text, c.BoxWidth, 500, fonts);
    EXPECT_EQ(result.LineCount, c.Lines);
  }
}

TEST_F(TextLayoutFixture, WrappedLinesDropTheSpaceAtTheBreak) {
  TextDraw text = Text("Upgrade all", 20);
  // The box holds the first word but not the second, so the break falls on the space, which then
  // belongs to neither piece.
  TextLayoutResult result = TextLayout::Lay(text, Width("Upgrade", 20) + 2.0f, 500, fonts);
  ASSERT_EQ(result.Pieces.size(), 2u);
  EXPECT_EQ(result.Pieces[0].Text, "Upgrade");
  EXPECT_EQ(result.Pieces[1].Text, "all");
  EXPECT_FLOAT_EQ(result.Pieces[1].X, 0);
  // Y grows downwards, so the second line has the larger value.
  EXPECT_GT(result.Pieces[1].Y, result.Pieces[0].Y);
}

// A price's coin belongs to its amount: where the line breaks between them, the coin goes
// down with the amount instead of hanging at the end of the line above.
TEST_F(TextLayoutFixture, AnIconWrapsWithTheWordAfterIt) {
  TextDraw text = Text("Upgrade x1 <sprite name=coin> 1.21K", 20);
  text.RunSprites[1] = WideSprite();
  text.SpriteScale = 1;
  const float box = static_cast<float>(Width("Upgrade x1 ", 20)) + 40 + 4;
  TextLayoutResult result = TextLayout::Lay(text, box, 500, fonts);
  ASSERT_EQ(result.LineCount, 2);
  ASSERT_EQ(result.Pieces.size(), 3u);
  EXPECT_EQ(result.Pieces[0].Text, "Upgrade x1");
  EXPECT_TRUE(result.Pieces[1].IsSprite);
  EXPECT_FLOAT_EQ(result.Pieces[1].X, 0) << "the coin starts the second line";
  EXPECT_GT(result.Pieces[1].Y, result.Pieces[0].Y);
  EXPECT_EQ(result.Pieces[2].Text, " 1.21K");

  // An icon alone on its line has nowhere to go: the word wraps without it.
  TextDraw alone = Text("<sprite name=coin> 1.21K", 20);
  alone.RunSprites[0] = WideSprite();
  alone.SpriteScale = 1;
  TextLayoutResult split = TextLayout::Lay(alone, 44, 500, fonts);
  EXPECT_EQ(split.LineCount, 2);
}

TEST_F(TextLayoutFixture, AlignmentPlacesLinesAndTheBlock) {
  TextDraw text = Text("x1", 20);
  float width = static_cast<float>(Width("x1", 20));
  text.HorizontalAlign = HorizontalAlignment::Right;
  text.VerticalAlign = VerticalAlignment::Bottom;
  TextLayoutResult right = TextLayout::Lay(text, 300, 200, fonts);
  ASSERT_EQ(right.Pieces.size(), 1u);
  // Right alignment is checked by the piece's right edge, which must touch the box's at 300
  // whatever the font makes of the width.
  EXPECT_FLOAT_EQ(right.Pieces[0].X + right.Pieces[0].Width, 300);
  // One line at the bottom: its middle is half a line above the box's bottom edge.
  EXPECT_NEAR(right.Pieces[0].Y + right.Pieces[0].Height / 2, 200 - right.Height / 2, 1.0f);

  text.HorizontalAlign = HorizontalAlignment::Center;
  text.VerticalAlign = VerticalAlignment::Middle;
  TextLayoutResult centre = TextLayout::Lay(text, 300, 200, fonts);
  EXPECT_FLOAT_EQ(centre.Pieces[0].X, (300 - width) / 2);
  EXPECT_NEAR(centre.Pieces[0].Y + centre.Pieces[0].Height / 2, 100, 1.0f);
}

TEST_F(TextLayoutFixture, InlineSpritesTakeTextHeightAndTheirOwnProportions) {
  // Parses into two runs: run 0 is the sprite and run 1 the text, which keeps its leading space.
  TextDraw text = Text("<sprite name=coin> 12", 20);
  text.RunSprites[0] = WideSprite();
  text.SpriteScale = 1;
  TextLayoutResult result = TextLayout::Lay(text, 500, 100, fonts);
  ASSERT_EQ(result.Pieces.size(), 2u);
  EXPECT_TRUE(result.Pieces[0].IsSprite);
  EXPECT_FLOAT_EQ(result.Pieces[0].Height, 20);
  // At scale 1 the sprite is as high as the text, 20, and its 20 x 10 picture makes it 20 * 20 /
  // 10 = 40 wide. The text then starts at 40.
  EXPECT_FLOAT_EQ(result.Pieces[0].Width, 40);
  EXPECT_EQ(result.Pieces[1].Text, " 12");
  EXPECT_FLOAT_EQ(result.Pieces[1].X, 40);

  // A sprite that is not there takes no room.
  text.RunSprites[0] = Sprite();
  TextLayoutResult missing = TextLayout::Lay(text, 500, 100, fonts);
  ASSERT_EQ(missing.Pieces.size(), 1u);
  EXPECT_FLOAT_EQ(missing.Pieces[0].X, 0);
}

TEST_F(TextLayoutFixture, AutoSizeChoosesTheLargestSizeThatFits) {
  TextDraw text = Text("While you were away, your crafters made 1.50K", 40);
  text.AutoSize = true;
  text.MinPixelSize = 8;
  TextLayoutResult result = TextLayout::Lay(text, 200, 60, fonts);
  EXPECT_TRUE(result.Fits);
  EXPECT_LT(result.PixelSize, 40);
  // One pixel larger would not fit.
  TextDraw larger = text;
  // With automatic sizing off the layout must use exactly the size given, so this tests the next
  // size by itself and proves that the search did not stop too early.
  larger.AutoSize = false;
  larger.PixelSize = static_cast<float>(result.PixelSize + 1);
  EXPECT_FALSE(TextLayout::Lay(larger, 200, 60, fonts).Fits);

  // Text that fits at its size keeps it; the minimum is a floor.
  EXPECT_EQ(TextLayout::Lay(Text("ok", 40), 200, 60, fonts).PixelSize, 40);
  text.MinPixelSize = 30;
  EXPECT_EQ(TextLayout::Lay(text, 200, 60, fonts).PixelSize, 30);
}

// The welcome-back sentence came out smaller at 150 % than at 100 %: its lines were wrapped
// by the widths of their words one by one, then measured as drawn, a few pixels wider, so
// sizes between fitted and failed in turn, and the search fell to its minimum.
TEST_F(TextLayoutFixture, WrappedLinesStayInsideTheBoxAtEverySize) {
  struct Case {
    const char* Why;
    const char* Text;
    FontWeight Weight;
    float BoxWidth;
  };
  const Case cases[] = {
      {"the welcome-back sentence in bold", "While you were away, your crafters made 3704215 items!", FontWeight::Bold, 386},
      {"the same sentence, regular", "While you were away, your crafters made 3704215 items!", FontWeight::Regular, 300},
      {"the details under it", "Away 9 h 00 min; crafters work at most 6 h 00 min unattended, so 6 h 00 min counted.",
       FontWeight::Regular, 386},
  };
  for (const Case& c : cases) {
    // Every whole size is tried, because a line that overflows at only some sizes would make
    // fitting jump back and forth, and a search over sizes needs it to change once.
    for (int size = 12; size <= 40; ++size) {
      SCOPED_TRACE(std::string(c.Why) + " at " + std::to_string(size) + " px");
      TextDraw text = Text(c.Text, static_cast<float>(size));
      text.Weight = c.Weight;
      // The bound can hold only because no single word here is wider than its box; a longer word
      // would stay whole and stick out. The half pixel allows for rounding.
      EXPECT_LE(TextLayout::Lay(text, c.BoxWidth, 1000, fonts).Width, c.BoxWidth + 0.5f);
    }
  }
}

TEST_F(TextLayoutFixture, AutoSizeAskedForMoreNeverGivesLess) {
  // The sentence at the welcome-back dialog's size at a phone's 100 % and at 125 % and 150 %.
  TextDraw text = Text("While you were away, your crafters made 3704215 items!", 23);
  text.Weight = FontWeight::Bold;
  text.AutoSize = true;
  text.MinPixelSize = 14;
  const int atHundred = TextLayout::Lay(text, 386, 140, fonts).PixelSize;
  // The full 23 fits this box, which gives the later requests a size they are known to be able to
  // reach.
  EXPECT_EQ(atHundred, 23);
  // 23 * 1.25 = 28.75 and 23 * 1.5 = 34.5, while the box stays the same. Since 23 fits and lies
  // between the minimum and either request, an answer below it would mean the search missed a
  // fitting size.
  for (const float asked : {28.75f, 34.5f}) {
    SCOPED_TRACE(asked);
    text.PixelSize = asked;
    const TextLayoutResult larger = TextLayout::Lay(text, 386, 140, fonts);
    EXPECT_TRUE(larger.Fits);
    EXPECT_GE(larger.PixelSize, atHundred);
  }
}
