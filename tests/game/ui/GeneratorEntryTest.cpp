// The generator row, driven through the real scene: its texts, its colours, the missing
// input's nudges, the crafted pulse, a row on a hidden tab, and its four presses.

#include "game/ui/GeneratorEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/world/StatModifiers.h"
#include "game/support/Krel.h"
#include "game/ui/FancyProgressBar.h"
#include "game/ui/GameUI.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;
using testing::StoreWithLevels;

// The comparison is exact, so a part counts as settled only once its animation has put the scale
// back to precisely one; a test that expects true has to let the animation run out first.
bool IsUnitScale(engine::SceneObject& object) { return object.LocalScale() == engine::Vector3::One(); }

// Starting is left to each test instead of a SetUp override, because the saved levels differ and
// one test starts several screens in a row.
class GeneratorRowTest : public ::testing::Test {
 protected:
  // A null store becomes one without saved levels. The content has to exist before the harness,
  // which is given its path. The function returns void because ASSERT_FALSE leaves through a bare
  // return.
  void Start(std::unique_ptr<engine::PreferenceStore> store = nullptr) {
    if (!store) store = StoreWithLevels({});
    content = std::make_unique<SmallWorldContent>(testing::ScreenWorld(), testing::ScreenWorldIcons);
    screen = std::make_unique<ScreenHarness>(content->Path(), testing::PastTheTutorial(std::move(store)));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    // One frame lets the rows refresh, so that tests can read texts and colours straight after
    // Start.
    screen->Frames(1);
  }
  // The reference belongs to the current screen and must not be kept past a reset or another
  // Start.
  GeneratorEntry& Row(const std::string& id) { return *screen->UI().AllGenerators.at(id); }
  Economy& Money() { return screen->TheEconomy(); }
  Currency& CurrencyOf(const std::string& id) { return *screen->TheGame().Configs->Currencies.at(id); }
  // HardBlockedTimers is keyed by the shared record itself, so looking up a timer needs this
  // pointer; CurrencyOf gives a plain reference for changing the record's fields.
  std::shared_ptr<const Currency> CurrencyRecord(const std::string& id) {
    return screen->TheGame().Configs->Currencies.at(id);
  }

  // Members are destroyed in reverse order: the screen goes first, then the content it was built
  // from, and the log capture last, so it still stands while the other two are torn down.
  LogCapture capture;
  std::unique_ptr<SmallWorldContent> content;
  std::unique_ptr<ScreenHarness> screen;
};

TEST_F(GeneratorRowTest, ShowsNameLevelSaleAndManagerPrice) {
  Start();
  GeneratorEntry& row = Row("wood");
  EXPECT_EQ(row.NameText->Text, "Wood x1");
  EXPECT_EQ(row.SellValue->Text, "SELL  + <sprite name=vimble> 0");
  EXPECT_FALSE(row.SellButton->Interactable) << "nothing to sell";
  EXPECT_EQ(row.ManagerButtonText->Text, "Automate:\n<sprite name=vimble> 50") << "told apart from the managers";
  EXPECT_TRUE(row.ManagerButton->Interactable);
  EXPECT_TRUE(row.ManagerButtonRoot->ActiveSelf());

  Money().Deposit("wood", 12.5);
  // The balance falls from 100 to 40, below the manager's price of 50. The sale caption then shows
  // 12 for 12.5 wood: it drops the half that a sale does pay out, as the press test at the end
  // shows.
  Money().Withdraw("vimble", 60);
  screen->Frames(1);
  EXPECT_EQ(row.SellValue->Text, "SELL  + <sprite name=vimble> 12");
  EXPECT_TRUE(row.SellButton->Interactable);
  EXPECT_FALSE(row.ManagerButton->Interactable) << "40 does not pay a manager of 50";
}

TEST_F(GeneratorRowTest, AGeneratorWithoutAManagerPriceShowsNoManagerButton) {
  Start(StoreWithLevels({{"pebble", 1}}));
  // The pebble's row sits on the stone tab, so that tab is opened before the frame that is to
  // refresh the row.
  screen->UI().SwitchToTab("stone");
  screen->Frames(1);
  EXPECT_FALSE(Row("pebble").ManagerButtonRoot->ActiveSelf()) << "the sheet gives the pebble no manager price";
  // A generator without a manager price is valid data and must not be logged as an error.
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(GeneratorRowTest, TheUpgradePriceFollowsTheSelectedMultiplier) {
  Start();
  struct Case {
    int Presses;  // of the multiplier button, from x1
    const char* Caption;
    const char* Why;
  };
  // Wood costs 10 a level (coefficient 1) and the balance is 100.
  const Case cases[] = {
      {0, "Upgrade x1 <sprite name=vimble> 10", "one level"},
      {1, "Upgrade x1 <sprite name=vimble> 10", "wood has one stage: to the next stage is one level"},
      {1, "Upgrade x1 <sprite name=vimble> 10", "10 % of 100 still buys one level"},
      {1, "Upgrade x2 <sprite name=vimble> 20", "25 % buys two"},
      {1, "Upgrade x5 <sprite name=vimble> 50", "50 % buys five, the last exactly at the share"},
      {1, "Upgrade x10 <sprite name=vimble> 100", "100 % buys ten"},
      {1, "Upgrade x1 <sprite name=vimble> 10", "and back to one level"},
  };
  // The screen is kept from case to case, so presses add up and the order of the table matters:
  // the x5 case stands at 0+1+1+1+1 = 4 presses, and the sixth press comes round to the first
  // setting. The balance stays at 100 because nothing is bought.
  for (const Case& c : cases) {
    for (int i = 0; i < c.Presses; ++i) ASSERT_TRUE(screen->Press("MainScreen/TopBar/MultiplierButton"));
    screen->Frames(1);
    EXPECT_EQ(Row("wood").UpgradeCost->Text, c.Caption) << c.Why;
    EXPECT_TRUE(Row("wood").UpgradeButton->Interactable) << c.Why;
  }
  Money().Withdraw("vimble", 95);
  screen->Frames(1);
  EXPECT_FALSE(Row("wood").UpgradeButton->Interactable) << "5 does not pay 10";
}

TEST_F(GeneratorRowTest, RateLabelAndProductTileTellGrowthFromShrinkage) {
  Start();
  GeneratorEntry& row = Row("wood");
  struct Case {
    double Rate;
    const char* Shown;
    engine::Color Label;
    engine::Color Tile;
    // A shortfall shows a mark as well as its colour.
    bool Marked;
  };
  // Label and tile part ways on NaN, which compares false with every number: the label is happy
  // only for a rate of at least zero, while the tile and its mark turn only for a rate below zero.
  // An unknown rate therefore gets a sad label but reports no shortfall.
  const Case cases[] = {
      {0, "0/s", row.HappyColor, row.NormalColor, false},
      {1.5, "1.5/s", row.HappyColor, row.NormalColor, false},
      {-0.25, "-0.25/s", row.SadTextColor, row.SadColor, true},
      {std::numeric_limits<double>::quiet_NaN(), "NaN/s", row.SadTextColor, row.NormalColor, false},
  };
  // Checked ahead of the loop, which dereferences the mark in every case.
  ASSERT_TRUE(row.ShortfallMark);
  for (const Case& c : cases) {
    // The frame recomputes the rates before the rows refresh; the refresh is run again here
    // with the rate the case needs.
    CurrencyOf("wood").Rate = c.Rate;
    row.LateUpdate();
    EXPECT_EQ(row.Rate->Text, c.Shown) << c.Rate;
    EXPECT_EQ(row.Rate->Color, c.Label) << c.Rate;
    EXPECT_EQ(row.OutputBackgroundImage->Color, c.Tile) << c.Rate;
    EXPECT_EQ(row.ShortfallMark->ActiveSelf(), c.Marked) << c.Rate;
  }
}

// The rows show what runs: wood runs by itself here, and the stick crafter, manual, counts
// only while a tap's cycle of it runs. A row is red only while its stock truly goes down.
TEST_F(GeneratorRowTest, TheRatesOfTheSimulationReachTheLabels) {
  Start(StoreWithLevels({{"stick", 1}}));
  screen->GeneratorById("wood").SetManaged(true);
  screen->Frames(1);
  EXPECT_EQ(Row("wood").Rate->Text, "1/s") << "the stick crafter stands, so nothing eats the wood";
  EXPECT_EQ(Row("wood").Rate->Color, Row("wood").HappyColor);
  EXPECT_EQ(Row("wood").OutputBackgroundImage->Color, Row("wood").NormalColor) << "no red while the stock rises";
  EXPECT_EQ(Row("stick").Rate->Text, "0/s");

  // Three wood pay for exactly the one cycle that the tap below starts.
  Money().Deposit("wood", 3);
  ASSERT_TRUE(screen->Press("Row_stick/Card/ProduceButton"));
  screen->Frames(1);
  ASSERT_TRUE(screen->GeneratorById("stick").Crafting);
  // The net rate is 1 - 3/2 = -0.5. The stick's own rate below is one piece every two seconds,
  // 0.5.
  EXPECT_EQ(Row("wood").Rate->Text, "-0.5/s") << "wood makes 1 a second, the stick eats 3 every 2 seconds";
  EXPECT_EQ(Row("wood").Rate->Color, Row("wood").SadTextColor);
  EXPECT_EQ(Row("stick").Rate->Text, "0.5/s");

  // The frames have to outlast the two-second cycle. A manual crafter does not start another by
  // itself, so both rates fall back to their values from before the tap.
  screen->Frames(150);
  ASSERT_FALSE(screen->GeneratorById("stick").Crafting) << "one tap, one cycle";
  EXPECT_EQ(Row("wood").Rate->Text, "1/s") << "its cycle over, the stick crafter counts no more";
  EXPECT_EQ(Row("stick").Rate->Text, "0/s");
}

TEST_F(GeneratorRowTest, InputSlotsShowWhatACycleNeedsAndWhetherItIsThere) {
  struct Case {
    int WoodLevel;
    double Wood;
    bool Crafting;
    const char* Expected;  // the slot's colour: sad, warning or normal
    const char* Why;
  };
  const Case cases[] = {
      {1, 2.5, false, "sad", "2.5 of the 3 wood the next cycle needs"},
      {1, 2.5, true, "warning", "a cycle under way has paid; wood is used up faster than it is made"},
      {1, 5, false, "normal", "enough wood, and the manual stick crafter uses none while it stands"},
      {2, 5, false, "normal", "enough wood, made faster than it is used"},
  };
  for (const Case& c : cases) {
    Start(StoreWithLevels({{"stick", 1}, {"wood", c.WoodLevel}}));
    Money().Deposit("wood", c.Wood);
    // Setting the flag directly skips the payment of a tap. That is how the second case can have a
    // cycle under way with only 2.5 wood in stock.
    screen->GeneratorById("stick").Crafting = c.Crafting;
    // Stop the cycle from finishing while the frame runs.
    screen->GeneratorById("stick").AccumulatedTime = 0;
    screen->Frames(1);
    GeneratorEntry& row = Row("stick");
    ASSERT_EQ(row.CraftingInputs.size(), 3u);
    CraftingSlot& slot = row.CraftingInputs[0];
    EXPECT_TRUE(slot.Root->ActiveSelf());
    EXPECT_FALSE(row.CraftingInputs[1].Root->ActiveSelf()) << "one input, three slots";
    EXPECT_FALSE(row.CraftingInputs[2].Root->ActiveSelf());
    EXPECT_EQ(slot.Icon->Sprite, screen->GeneratorById("wood").Icon());
    EXPECT_EQ(slot.Count->Text, "3");
    const std::string expected = c.Expected;
    const engine::Color colour = expected == "sad" ? row.SadColor : expected == "warning" ? row.WarningColor : row.NormalColor;
    EXPECT_EQ(slot.Background->Color, colour) << c.Why;
    // The entry for wood has to exist in every case, missing or not, since at() throws for an
    // absent key.
    const float timer = row.HardBlockedTimers.at(CurrencyRecord("wood"));
    // Only a truly missing input gathers time towards a nudge; the warning colour alone must not
    // start the timer.
    EXPECT_EQ(timer > 0, expected == "sad") << c.Why;
    // The old screen has to go before the next Start, which replaces the content first and would
    // otherwise pull it from under a screen still built on it.
    screen.reset();
  }
}

TEST_F(GeneratorRowTest, AMissingInputNudgesEveryFewSecondsWhileItStaysMissing) {
  Start(StoreWithLevels({{"stick", 1}}));
  GeneratorEntry& row = Row("stick");
  // The frame counts below are worked out for a delay of two seconds, so a changed default should
  // stop the test here and not in the middle of the sums.
  ASSERT_EQ(row.HardBlockedPunchUpDelay, 2.0f);
  engine::SceneObject& slot = *row.CraftingInputs[0].Root;
  const auto wood = CurrencyRecord("wood");
  // The frame run by Start has already gathered some missing time; clearing it makes the count
  // begin at zero.
  row.HardBlockedTimers[wood] = 0;
  // Frames of a quarter second: the nudge comes with the refresh at which two seconds of
  // missing time have gathered, and the timer starts again from nothing.
  for (int frame = 1; frame <= 7; ++frame) {
    screen->Frames(1, 0.25);
    // Quarters add up exactly in binary, so the seventh frame stands at 1.75 and the eighth
    // reaches 2.0 without a rounding error deciding which frame nudges.
    EXPECT_FLOAT_EQ(row.HardBlockedTimers.at(wood), 0.25f * frame) << frame;
    EXPECT_TRUE(IsUnitScale(slot)) << "no nudge before two seconds, frame " << frame;
  }
  screen->Frames(1, 0.25);
  EXPECT_EQ(row.HardBlockedTimers.at(wood), 0) << "the nudge restarts the timer";
  // A short step lands inside the swing, where the scale differs from one. It also leaves 0.07 on
  // the timer.
  screen->Frames(1, 0.07);
  EXPECT_FALSE(IsUnitScale(slot)) << "the slot swings";
  screen->Frames(4, 0.125);
  EXPECT_TRUE(IsUnitScale(slot)) << "and settles after half a second";
  // The timer kept running through the animation: 0.07 + 4 × 0.125 = 0.57. The tolerance is there
  // because 0.07 has no exact binary form.
  EXPECT_NEAR(row.HardBlockedTimers.at(wood), 0.57f, 1e-5);
  // Five frames would reach only 1.82; the sixth makes 2.07 and triggers the nudge. The timer goes
  // back to zero and does not carry the 0.07 over.
  screen->Frames(6, 0.25);
  EXPECT_EQ(row.HardBlockedTimers.at(wood), 0) << "two more seconds, the next nudge";

  Money().Deposit("wood", 3);
  // The timer was already zero, but this frame would have brought it to 0.25 had the wood still
  // been missing.
  screen->Frames(1, 0.25);
  EXPECT_EQ(row.HardBlockedTimers.at(wood), 0) << "an input that is there again resets its timer";
}

TEST_F(GeneratorRowTest, AFinishedCycleGivesOnePulseAndAHiddenRowWaits) {
  Start(StoreWithLevels({{"stick", 1}}));
  GeneratorEntry& row = Row("wood");
  Generator& wood = screen->GeneratorById("wood");
  engine::SceneObject& product = row.CraftingOutput.RootRect()->GetSceneObject();

  // Raised by hand to stand for a finished cycle. The row takes the flag down when it starts the
  // pulse, so one cycle cannot pulse twice; the second frame below is there to let the scale move.
  wood.ConsumeVar_Crafted = true;
  screen->Frames(1);
  EXPECT_FALSE(wood.ConsumeVar_Crafted);
  screen->Frames(1);
  EXPECT_FALSE(IsUnitScale(product)) << "the product pulses";

  // Another tab is shown: the wood row stands still.
  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/stone"));
  screen->Frames(30);
  const double shown = row.CurrentCountDisplay();
  Money().Deposit("wood", 40);
  wood.ConsumeVar_Crafted = true;
  screen->Frames(10);
  EXPECT_TRUE(wood.ConsumeVar_Crafted) << "the flag waits for the tab";
  EXPECT_EQ(row.CurrentCountDisplay(), shown) << "the stock shown is stale";

  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/wood"));
  // A single short frame keeps the glide unfinished, so the value can be caught strictly between
  // the old stock and the new one.
  screen->Frames(1, 1.0 / 60);
  EXPECT_FALSE(wood.ConsumeVar_Crafted);
  EXPECT_GT(row.CurrentCountDisplay(), shown);
  EXPECT_LT(row.CurrentCountDisplay(), Money().Get("wood")) << "it glides from the old value";
}

TEST_F(GeneratorRowTest, TheStockGlidesAndAnUpgradeSnapsIt) {
  Start();
  GeneratorEntry& row = Row("wood");
  Money().Deposit("wood", 60);
  screen->Frames(1, 1.0 / 60);
  // The product is taken in float and only then widened; multiplying in double would give a
  // slightly different share, which the tolerance of 1e-9 could expose.
  const double share = static_cast<double>(row.OutputLerpSpeed * static_cast<float>(1.0 / 60));
  EXPECT_NEAR(row.CurrentCountDisplay(), 60 * share, 1e-9);
  // The label prints the gliding figure and not the real stock of 60.
  EXPECT_EQ(row.CraftingOutput.Count->Text, Krel::FormatDouble(row.CurrentCountDisplay(), 4, 2, "", false));

  ASSERT_TRUE(screen->Press("Row_wood/Card/UpgradeButton"));
  EXPECT_EQ(screen->GeneratorById("wood").CurrentLevel(), 2);
  EXPECT_EQ(Money().Get("vimble"), 90);
  // No Frames call stands between the press and this check, so the jump to the full 60 is not the
  // work of a longer glide.
  EXPECT_EQ(row.CurrentCountDisplay(), 60) << "the level change rebinds the row, which snaps the stock";
  engine::SceneObject& bar = row.ProgressBar->GetSceneObject();
  screen->Frames(2);
  EXPECT_FALSE(IsUnitScale(bar)) << "the progress bar punches";
  screen->Frames(30);
  EXPECT_TRUE(IsUnitScale(bar));
  EXPECT_EQ(row.NameText->Text, "Wood x2");
}

// A manager rank or a prestige records a boost; the row rebinds to its generator there and
// then, so its figures are the boosted ones from the frame the boost was recorded in.
TEST_F(GeneratorRowTest, ABoostRecordedWhileTheRowIsUpShowsInTheSameFrame) {
  Start(StoreWithLevels({{"pebble", 1}}));
  GeneratorEntry& wood = Row("wood");
  GeneratorEntry& pebble = Row("pebble");  // on the stone tab, which is not shown
  Money().Deposit("wood", 60);
  screen->Frames(1);
  // The snap below proves something only if the glide is still short of 60 here.
  ASSERT_LT(wood.CurrentCountDisplay(), 60) << "the stock glides";
  ASSERT_EQ(wood.UpgradeCost->Text, "Upgrade x1 <sprite name=vimble> 10");

  const ModificationData boost{1, 2, 3};  // price halved, output tripled
  screen->TheGame().Stats->ApplyStatModifier("wood", "test", boost);
  screen->TheGame().Stats->ApplyStatModifier("pebble", "test", boost);
  EXPECT_EQ(wood.CurrentCountDisplay(), 60) << "rebinding snaps the stock at once";
  // Rebinding writes the output of a cycle, 1 × 3, into this label. The visible wood row replaces
  // that figure with its stock at the next refresh, as checked below; the hidden row keeps it.
  EXPECT_EQ(pebble.CraftingOutput.Count->Text, "3") << "a row on a hidden tab shows the boosted output";

  screen->Frames(1);
  EXPECT_EQ(wood.UpgradeCost->Text, "Upgrade x1 <sprite name=vimble> 5");
  EXPECT_EQ(wood.CraftingOutput.Count->Text, Krel::FormatDouble(60, 4, 2, "", false));
}

// A prestige builds the roster again; the rows stay and follow the new generators.
TEST_F(GeneratorRowTest, RowsFollowTheGeneratorsOfARebuiltRoster) {
  Start();
  GeneratorEntry& row = Row("wood");
  screen->TheGame().ResetGenerators();
  // Looked up after the reset, because the rebuilt roster holds new generator objects. The row
  // itself is the same object as before.
  Generator& fresh = screen->GeneratorById("wood");
  EXPECT_EQ(row.BoundGenerator(), &fresh);

  // A price divisor of 2 turns 10 into 5. The caption can change only if the row hears of boosts
  // on the new generator.
  screen->TheGame().Stats->ApplyStatModifier("wood", "test", {1, 2, 1});
  screen->Frames(1);
  EXPECT_EQ(row.UpgradeCost->Text, "Upgrade x1 <sprite name=vimble> 5") << "the row listens to the new generator";
  EXPECT_EQ(row.NameText->Text, "Wood x1");
}

TEST_F(GeneratorRowTest, TheUpgradeButtonBuysWhatItsCaptionPrices) {
  Start();
  // Four presses reach the setting that spends half the balance: 50 of 100 buys five levels at 10,
  // taking wood from level 1 to 6.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(screen->Press("MainScreen/TopBar/MultiplierButton"));
  screen->Frames(1);
  ASSERT_EQ(Row("wood").UpgradeCost->Text, "Upgrade x5 <sprite name=vimble> 50");
  ASSERT_TRUE(screen->Press("Row_wood/Card/UpgradeButton"));
  EXPECT_EQ(screen->GeneratorById("wood").CurrentLevel(), 6);
  EXPECT_EQ(Money().Get("vimble"), 50);
}

TEST_F(GeneratorRowTest, AnUpgradeThatCannotBePaidChangesNothing) {
  Start();
  Money().Withdraw("vimble", 95);
  screen->Frames(1);
  EXPECT_FALSE(screen->Press("Row_wood/Card/UpgradeButton")) << "the button is greyed";
  // The direct call gets past the greyed button, so the handler's own refusal is tested as well.
  Row("wood").OnUpgradeButtonClicked();
  // Two frames are what a real purchase needs to show its punch in the glide test, so a bar still
  // at unit scale means that none was started.
  screen->Frames(2);
  EXPECT_EQ(screen->GeneratorById("wood").CurrentLevel(), 1);
  EXPECT_EQ(Money().Get("vimble"), 5);
  EXPECT_TRUE(IsUnitScale(Row("wood").ProgressBar->GetSceneObject()));
}

TEST_F(GeneratorRowTest, ProduceSellAndManagePresses) {
  Start();
  Generator& wood = screen->GeneratorById("wood");
  ASSERT_TRUE(screen->Press("Row_wood/Card/ProduceButton"));
  EXPECT_TRUE(wood.Crafting);
  // The 1.25 seconds cover the one-second cycle with some to spare; the exact count of 1 then
  // shows that no second cycle paid out.
  screen->Frames(5, 0.25);
  EXPECT_EQ(Money().Get("wood"), 1) << "one manual cycle of one second";
  EXPECT_FALSE(wood.Crafting);

  // With the wood just made the stock is 12.5, which sells at one vimble each: 100 + 12.5 = 112.5.
  // The manager then takes 50 and leaves 62.5.
  Money().Deposit("wood", 11.5);
  screen->Frames(1);
  ASSERT_TRUE(screen->Press("Row_wood/Card/SellButton"));
  EXPECT_EQ(Money().Get("wood"), 0);
  EXPECT_EQ(Money().Get("vimble"), 112.5);

  ASSERT_TRUE(screen->Press("Row_wood/Card/Manager/ManagerButton"));
  EXPECT_TRUE(wood.Managed);
  EXPECT_EQ(Money().Get("vimble"), 62.5);
  screen->Frames(1);
  EXPECT_FALSE(Row("wood").ManagerButtonRoot->ActiveSelf()) << "a managed generator hides its manager button";
  screen->Frames(6, 0.25);
  // A lower bound is enough, since a managed generator goes on from cycle to cycle and the exact
  // count would hang on the frame timing.
  EXPECT_GE(Money().Get("wood"), 1) << "and runs by itself";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
