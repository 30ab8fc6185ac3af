// Goals: each condition reaches its goal once and pays its stars, the goals reached survive a
// restart and an export and import, the next goal is the nearest, and the sheet's bad input
// and hostile stored values are refused.

#include <gtest/gtest.h>

#include <functional>

#include "../GameTestSupport.h"
#include "app/SaveTransfer.h"
#include "game/core/SaveKeyRules.h"
#include "game/progression/Achievements.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"

namespace game {
namespace {

using testing::GameHarness;

// The rows below and in the bad-cell cases follow this column order; a condition without a target
// leaves its cell empty.
const std::string GoalHeader = "ID,Name,Condition,Target,Amount,Reward";

// One goal for each condition the tests reach. The rewards differ enough to show a wrong payment,
// and the saver's 0 covers a goal that pays nothing.
const std::string GoalRows =
    "woodcutter,Woodcutter,own,wood,5,3\n"
    "whittler,Whittler,stage,wood,10,1\n"
    "saver,Saver,earn,,100,0\n"
    "trader,Trader,sell,,50,2\n"
    "boss,Boss,managers,,1,1\n"
    "reborn,Reborn,prestige,,1,4\n"
    "hands-off,Hands Off,automate,,1,1\n"
    "regular,Regular,days,,1,1\n";

// Writes the small world and a goal sheet into a temporary folder that it owns, so it must outlive
// every game that loads from its path.
class GoalContent {
 public:
  explicit GoalContent(const std::string& goals = GoalHeader + "\n" + GoalRows) {
    testing::WriteContent(folder.Path(), testing::SmallWorld(), {"wood", "stick", "vimble"});
    testing::WriteFile(folder.Path() / "sheets" / Configurations::AchievementSheetName, goals);
  }
  std::string Path() const { return folder.Path().string(); }

 private:
  testing::TemporaryFolder folder;
};

// Declaration order carries the set-up: capture comes first so that start-up is logged into it,
// and content exists before the harness that reads it. The connection comes last and is therefore
// released before the game and the list it writes to.
class GoalGame : public ::testing::Test {
 protected:
  GoalGame() : harness(std::make_unique<GameHarness>(content.Path())) { Listen(); }

  Achievements& Goals() { return *harness->TheGame().Achievements; }
  // Forgets what was heard and connects to the present game's signal. It must run after each new
  // harness, and goals raised while a harness is being built are not heard.
  void Listen() {
    heard.clear();
    listening = Goals().Unlocked.Connect([this](const Achievement& goal) { heard.push_back(goal.Id); });
  }
  // The old game is destroyed before the new one is built, so the two never run together. Anything
  // needed from the old harness, including its store, has to be copied out before this call.
  void Restart(std::unique_ptr<engine::PreferenceStore> store) {
    harness.reset();
    harness = std::make_unique<GameHarness>(content.Path(), std::move(store));
    Listen();
  }

  engine::LogCapture capture;
  GoalContent content;
  std::unique_ptr<GameHarness> harness;
  std::vector<std::string> heard;
  engine::Connection listening;
};

// All cases share one game, so their order is part of the test. Level 5 must come before level 10,
// which would reach both wood goals at once, and the saver before the boss, whose deposit of 500
// would also meet the saver's 100.
TEST_F(GoalGame, EachConditionReachesItsGoalOnceAndPaysItsStars) {
  struct Case {
    const char* Goal;
    std::function<void(GameHarness&)> Reach;
    double Stars;
  };
  const Case cases[] = {
      {"woodcutter", [](GameHarness& h) { h.GeneratorById("wood").SetCurrentLevel(5); }, 3},
      {"whittler", [](GameHarness& h) { h.GeneratorById("wood").SetCurrentLevel(10); }, 1},
      {"trader", [](GameHarness& h) { h.TheEconomy().Deposit("wood", 50); h.TheEconomy().SellCurrency("wood"); }, 2},
      {"saver", [](GameHarness& h) { h.TheEconomy().Deposit("vimble", 100); h.Frame(0.1); }, 0},
      {"hands-off", [](GameHarness& h) {
         // Level and management are set directly, not through a manager, so the boss goal stays
         // open for the next case.
         h.GeneratorById("stick").SetCurrentLevel(1);
         h.GeneratorById("stick").SetManaged(true);
       }, 1},
      // The manager automates wood too; the goal of automating is reached already.
      {"boss", [](GameHarness& h) { h.TheEconomy().Deposit("vimble", 500); h.TheGame().Managers->PurchaseManager("wood"); }, 1},
      {"reborn", [](GameHarness& h) { h.TheGame().Prestige->AttemptPurchasePrestige(); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Goal);
    // Read anew for each case, so the difference at the end is the reward of this goal alone.
    const double stars = harness->TheGame().Shop->Balance();
    heard.clear();
    EXPECT_FALSE(Goals().IsReached(c.Goal));
    c.Reach(*harness);
    harness->Frame(0.1);
    // The second frame gives a goal already reached the chance to be raised or paid again, which
    // the count and the balance would show.
    harness->Frame(0.1);
    EXPECT_TRUE(Goals().IsReached(c.Goal));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), c.Goal), 1) << "heard once, however many frames pass";
    EXPECT_EQ(harness->TheGame().Shop->Balance() - stars, c.Stars);
  }
}

TEST(GoalDays, ADayOfPlayIsADay) {
  engine::LogCapture capture;
  GoalContent content;
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  // One second short of a day of 86400. The first frame adds nothing, the second makes 86399.5 and
  // the third 86400.1, which crosses the line.
  store->SetString(PlayStatistics::SecondsPlayedKey, "86399");
  GameHarness harness(content.Path(), std::move(store));
  // The first frame only starts the clock of play.
  harness.Frame(0.5);
  harness.Frame(0.5);
  EXPECT_FALSE(harness.TheGame().Achievements->IsReached("regular"));
  harness.Frame(0.6);
  // One more short frame, so that the result does not depend on whether a frame checks the goals
  // before or after it adds its time.
  harness.Frame(0.1);
  EXPECT_TRUE(harness.TheGame().Achievements->IsReached("regular"));
}

// Follows the save all the way round: reach a goal, write the store, export it as text, read the
// text back, fill an empty store and start a new game on it.
TEST_F(GoalGame, TheGoalsReachedSurviveARestartAndAnExportAndImport) {
  harness->GeneratorById("wood").SetCurrentLevel(5);
  harness->Frame(0.1);
  ASSERT_TRUE(Goals().IsReached("woodcutter"));
  // Taken after the reward was paid, so a second payment in the restarted game would show as a
  // higher balance.
  const double stars = harness->TheGame().Shop->Balance();
  // The export reads the store and not the running game, so the progress has to be written there
  // first.
  harness->TheGame().SaveAndWrite();

  std::string error;
  const std::string text = app::ExportText(harness->Store(), harness->Engine().GetClock(), error);
  ASSERT_TRUE(error.empty()) << error;
  // The keys an import accepts come from the loaded content, so this needs the first game still
  // alive; Restart comes only after it.
  const engine::ExportedSave::ReadResult read = app::ReadImport(text, app::KnownSaveKeys(*harness->TheGame().Configs));
  ASSERT_TRUE(read.Ok) << read.Error;
  auto imported = std::make_unique<engine::MemoryPreferenceStore>();
  ASSERT_TRUE(app::ReplaceStoreContents(*imported, read.Save, error)) << error;

  Restart(std::move(imported));
  EXPECT_TRUE(Goals().IsReached("woodcutter"));
  harness->Frame(0.1);
  EXPECT_TRUE(heard.empty()) << "a goal reached before is not reached again";
  EXPECT_EQ(harness->TheGame().Shop->Balance(), stars) << "nor paid again";
  EXPECT_FALSE(Goals().IsReached("whittler"));
}

// Nearness is the share of the amount already done. At level 4 the woodcutter stands at 4/5 and
// the whittler at 4/10; at level 6 the first is met and the second stands at 6/10.
TEST_F(GoalGame, TheNextGoalIsTheNearestUnmetOneInThePlayersWords) {
  harness->GeneratorById("wood").SetCurrentLevel(4);
  const Achievement* next = Goals().NextGoal();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Id, "woodcutter") << "4 of 5 is the nearest";
  EXPECT_EQ(Goals().Describe(*next), "Get Wood to level 5");
  harness->GeneratorById("wood").SetCurrentLevel(6);
  harness->Frame(0.1);
  EXPECT_EQ(Goals().NextGoal()->Id, "whittler") << "6 of 10, now that the woodcutter is reached";
  EXPECT_EQ(Goals().Describe(*Goals().NextGoal()), "Reach the level-10 stage of Wood");
}

TEST(GoalSheet, BadCellsFailWithTheSheetLineAndColumn) {
  struct Case {
    std::string Row;
    std::string Error;
  };
  const Case cases[] = {
      {"x,X,collect,,5,1", "achievements.csv line 2, column Condition: \"collect\" names nothing the game counts"},
      {"x,X,own,gold,5,1", "achievements.csv line 2, column Target: \"gold\" is not the id of a generator"},
      {"x,X,stage,wood,12,1", "achievements.csv line 2, column Amount: \"12\" is not a level at which a stage of \"wood\" starts"},
      {"x,X,earn,wood,5,1", "achievements.csv line 2, column Target: this condition has no target"},
      {"x,X,earn,,-5,1", "achievements.csv line 2, column Amount: \"-5\" must be a finite number above 0"},
      {"x,X,earn,,five,1", "achievements.csv line 2, column Amount: \"five\" is not a number"},
      {"x,X,earn,,5,-1", "achievements.csv line 2, column Reward: \"-1\" is below 0"},
      {"x,X,earn,,5,1\nx,Y,earn,,6,1", "achievements.csv line 3, column ID: the goal \"x\" is already declared on line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    engine::LogCapture capture;
    GoalContent content(GoalHeader + "\n" + c.Row + "\n");
    GameHarness harness(content.Path());
    EXPECT_TRUE(harness.TheGame().StartupFailed());
    // A result of 0 from rfind with start 0 means that the message begins with the expected text;
    // whatever follows it is not compared.
    EXPECT_EQ(harness.TheGame().StartupError().rfind(c.Error, 0), 0u) << harness.TheGame().StartupError();
  }
}

// Each case plants one bad value and expects two defences: the game starts, warns once and treats
// the goal as unreached, while the import rules answer with a non-empty reason.
TEST(GoalStore, HostileStoredValuesCountAsNothingAndAnImportRefusesThem) {
  struct Case {
    std::string Key;
    engine::PreferenceStore::Value Value;
  };
  const Case cases[] = {
      {Achievements::ReachedKey("woodcutter"), 2},
      {Achievements::ReachedKey("woodcutter"), -1},
      {Achievements::SoldTotalKey, std::string("nan")},
      {Achievements::SoldTotalKey, std::string("-3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    // Opened before the harness because the warning counted below is logged as the game loads the
    // store.
    engine::LogCapture capture;
    GoalContent content;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The value holds one alternative at a time, so just one of these two lines writes, and the
    // key is stored with the type under test.
    if (const auto* whole = std::get_if<std::int32_t>(&c.Value)) store->SetInt(c.Key, *whole);
    if (const auto* text = std::get_if<std::string>(&c.Value)) store->SetString(c.Key, *text);
    GameHarness harness(content.Path(), std::move(store));
    ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
    EXPECT_FALSE(harness.TheGame().Achievements->IsReached("woodcutter"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_NE(SaveKeyRules::ForContent(*harness.TheGame().Configs).Check(c.Key, c.Value), "");
  }
  engine::LogCapture capture;
  GoalContent content;
  GameHarness harness(content.Path());
  // The value 1 is not among those refused above; what is wrong here is the goal's name within the
  // key.
  EXPECT_NE(SaveKeyRules::ForContent(*harness.TheGame().Configs).Check(Achievements::ReachedKey("nothing"), 1), "")
      << "an unknown goal is no key of this game";
}

}  // namespace
}  // namespace game
