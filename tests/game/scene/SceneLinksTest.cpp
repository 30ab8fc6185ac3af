// The welcome-back dialog as the scene fills it: the sentence, then the time away, how much
// of it counted and what the goods are worth, laid out without parting a number from its unit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/NoBreak.h"
#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "game/core/Game.h"
#include "game/support/NumberText.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using testing::ScreenHarness;

std::string MoreAfterAway(double secondsAway) {
  auto store = testing::StoreWithLevels({{"wood", 20}});
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - secondsAway));
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  screen.Frames(5);
  EXPECT_TRUE(screen.TheGame().IdleProgressModal->IsOpen());
  engine::SceneObject* more = screen.Engine().GetScene().Find("IdleProgressDialog/Panel/More");
  return more ? more->GetComponent<engine::Label>()->Text : "(no line)";
}

TEST(WelcomeBack, SaysHowLongTheCapAndTheWorth) {
  struct Case {
    double SecondsAway;
    const char* Expected;
    const char* Why;
  };
  const Case cases[] = {
      {2 * 3600 + 5 * 60, "Away 2_h 05_min, all of it counted.", "under the cap, all counts"},
      {30 * 3600, "Away 1_d 6_h; crafters work at most 6_h 00_min unattended, so 6_h 00_min counted.",
       "over the cap, said plainly"},
  };
  for (const Case& test : cases) {
    engine::LogCapture capture;
    const std::string more = MoreAfterAway(test.SecondsAway);
    EXPECT_EQ(more.rfind(testing::NoBreak(test.Expected), 0), 0u) << test.Why << ": " << more;
    EXPECT_NE(more.find("\nWorth <sprite name=vimble> "), std::string::npos) << more;
    EXPECT_NE(more.find(" at sale value."), std::string::npos) << more;
    EXPECT_EQ(more.find("Worth <sprite name=vimble> 0 "), std::string::npos) << "wood was made and sells: " << more;
  }
}

// A glance away (a reload, another tab for a moment) makes goods that count, but the
// welcome-back dialog waits for an absence of a minute or more: at a start and on a return.
TEST(WelcomeBack, AGlanceAwayCountsItsGoodsWithoutADialog) {
  struct Case {
    double SecondsAway;
    bool Shown;
    const char* Why;
  };
  const Case cases[] = {
      {2, false, "a reload two seconds later"},
      {59, false, "just under a minute"},
      {60, true, "a whole minute"},
  };
  for (const Case& test : cases) {
    engine::LogCapture capture;
    auto store = testing::StoreWithLevels({{"wood", 20}});
    store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - test.SecondsAway));
    ScreenHarness atStart(engine::build::ContentDirectory, std::move(store));
    atStart.Frames(5);
    EXPECT_EQ(atStart.TheGame().IdleProgressModal->IsOpen(), test.Shown) << "at a start: " << test.Why;
    EXPECT_GT(atStart.TheEconomy().Get("wood"), 1) << "the goods count: " << test.Why;

    ScreenHarness onReturn(engine::build::ContentDirectory, testing::StoreWithLevels({{"wood", 20}}));
    onReturn.Frames(5);
    ASSERT_FALSE(onReturn.TheGame().IdleProgressModal->IsOpen());
    onReturn.Engine().SendPause(true);
    const double before = onReturn.TheEconomy().Get("wood");
    onReturn.Game().Clock().Advance(test.SecondsAway);
    onReturn.Engine().SendPause(false);
    onReturn.Frames(5);
    EXPECT_EQ(onReturn.TheGame().IdleProgressModal->IsOpen(), test.Shown) << "on a return: " << test.Why;
    EXPECT_GT(onReturn.TheEconomy().Get("wood"), before + 1) << "the goods count: " << test.Why;
  }
}

// The first word of every line the text layout makes of a text in a box of that width.
std::vector<std::string> LineStarts(const std::string& rich, float boxWidth, engine::FontCache& fonts) {
  engine::TextDraw text;
  text.Runs = engine::ParseRichText(rich);
  text.RunSprites.resize(text.Runs.size());
  text.PixelSize = 28;
  const engine::TextLayoutResult laid = engine::TextLayout::Lay(text, boxWidth, 2000, fonts);
  std::vector<std::string> starts;
  float lineY = -1;
  for (const engine::TextPiece& piece : laid.Pieces) {
    if (piece.Y == lineY) continue;
    lineY = piece.Y;
    starts.push_back(piece.IsSprite ? "(sprite)" : piece.Text.substr(0, piece.Text.find_first_of(" ;,.")));
  }
  return starts;
}

// "Away 6 h" once broke as "Away 6" over "h 00 min": whatever the width of the dialog,
// a number and its unit stay on one line, and the space that holds them is drawn as one.
TEST(WelcomeBack, NeverBreaksANumberFromItsUnit) {
  engine::LogCapture capture;
  const std::string more = MoreAfterAway(30 * 3600);
  engine::FontCache fonts;
  for (float width = 120; width <= 900; width += 4) {
    for (const std::string& start : LineStarts(more, width, fonts)) {
      for (const char* unit : {"s", "min", "h", "d"}) EXPECT_NE(start, unit) << "a line starts with a unit at width " << width;
    }
  }
  const int plain = fonts.MeasureWidth(engine::FontWeight::Regular, 28, "6 h");
  EXPECT_EQ(fonts.MeasureWidth(engine::FontWeight::Regular, 28, testing::NoBreak("6_h")), plain);
}

}  // namespace
}  // namespace game
