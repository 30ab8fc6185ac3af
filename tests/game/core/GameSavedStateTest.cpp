// The saved player state: what a save writes, and a save that survives a restart through
// the SQLite store file.

#include <gtest/gtest.h>

#include <cstring>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/support/NumberText.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;
using testing::SmallWorldContent;
using testing::TemporaryFolder;

// Checks which keys a pause writes and that a game started on a filled store takes its state from
// there. A harness runs a game on a store; the tests change the game and send a pause to make it
// save, or fill the store first, since start-up is when saved values are read. The result is read
// from the store or from the newly started game. OpenStore reports a failed opening as a test
// failure and hands ownership of the store to the caller.
std::unique_ptr<engine::PreferenceStore> OpenStore(const std::string& path) {
  auto opened = engine::SqlitePreferenceStore::Open(path);
  EXPECT_TRUE(opened.Store) << opened.Error;
  return std::move(opened.Store);
}

// Compares the bytes, so a balance that lost its last digit on the way through text fails; it also
// tells 0.0 from -0.0, which == does not.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GameSavedState, TheFirstPauseWritesEveryKey) {
  SmallWorldContent content;
  LogCapture quiet;
  GameHarness harness(content.Path());
  harness.Frame(1);
  harness.Engine().SendPause(true);
  const engine::PreferenceStore& store = harness.Store();

  std::vector<std::string> keys;
  for (const auto& [key, value] : store.Values()) keys.push_back(key);
  // The comparison covers order as well as names, so a new saved key has to be added here at its
  // place. Generators come as wood, vimble, stick, but currencies as wood, stick, vimble.
  EXPECT_EQ(keys, (std::vector<std::string>{"TimeShutdown_DoubleAsString",
                                            "wood_Level", "wood_Progress", "wood_Managed",
                                            "vimble_Level", "vimble_Progress", "vimble_Managed",
                                            "stick_Level", "stick_Progress", "stick_Managed",
                                            "wood_ManagerLevel", "vimble_ManagerLevel", "stick_ManagerLevel",
                                            "wood_AutoSell", "vimble_AutoSell", "stick_AutoSell",
                                            "PrestigeLevel", "RenownBalance", "RenownRunEarnings", "AchievementsSoldTotal",
                                            "wood_Amount", "wood_HasHad", "stick_Amount", "stick_HasHad",
                                            "vimble_Amount", "vimble_HasHad",
                                            "StatisticsSecondsPlayed", "StatisticsMoneyEarned", "StatisticsPurchases",
                                            "StatisticsBestRate", "StatisticsMinuteSeconds", "StatisticsHistory"}))
      << "shutdown time first, then every generator, the managers, the automatic sales, prestige, the shop, the goals, "
         "every currency, "
         "the statistics";
  EXPECT_EQ(store.GetString(Game::ClosedGameTimeKey), NumberText::RoundTrip(harness.Clock().UtcSecondsNow()));
  EXPECT_EQ(store.GetInt("stick_Level", -1), 0) << "generators that are not owned are saved too";
  // The store holds whole numbers, floats and texts. A balance is a double, so it goes in as text;
  // a float would keep only about 7 digits of it.
  EXPECT_TRUE(std::holds_alternative<float>(store.Values().at("wood_Progress")));
  EXPECT_TRUE(std::holds_alternative<std::string>(store.Values().at("wood_Amount")));
}

TEST(GameSavedState, ASaveComesBackAfterARestart) {
  TemporaryFolder data;
  SmallWorldContent content;
  const std::string file = data / "preferences.sqlite";
  // This is 0.30000000000000004, which needs 17 digits to come back to the bit.
  const double oddBalance = 0.1 + 0.2;
  const double thirds = 1.0 / 3.0 * 1e12;
  LogCapture capture;
  {
    GameHarness first(content.Path(), OpenStore(file));
    ASSERT_FALSE(first.TheGame().StartupFailed()) << first.TheGame().StartupError();
    Generator& stick = first.GeneratorById("stick");
    stick.SetCurrentLevel(4);
    // Set by hand without starting a cycle. The restart takes the stored 1.5 as a cycle under way,
    // so stick comes back crafting.
    stick.AccumulatedTime = 1.5f;
    Generator& vimble = first.GeneratorById("vimble");
    vimble.Managed = true;
    // Writing to Account directly leaves HasEverHad alone, while Deposit sets it even for an
    // amount of 0. That is why stick, and not wood, counts as had after the restart.
    first.TheEconomy().Account.insert_or_assign("wood", oddBalance);
    first.TheEconomy().Account.insert_or_assign("vimble", thirds);
    first.TheEconomy().Deposit("stick", 0);
    first.Frame(1);
    first.Engine().SendPause(true);
  }
  // The first game and its store ended with the block above, so what this game knows of them can
  // only come from the file.
  GameHarness second(content.Path(), OpenStore(file));
  Game& game = second.TheGame();
  ASSERT_FALSE(game.StartupFailed()) << game.StartupError();

  const Generator& stick = second.GeneratorById("stick");
  EXPECT_EQ(stick.CurrentLevel(), 4);
  EXPECT_TRUE(stick.Crafting) << "a cycle that had progressed resumes";
  EXPECT_EQ(stick.AccumulatedTime, 1.5f);
  EXPECT_FALSE(stick.Managed);
  const Generator& wood = second.GeneratorById("wood");
  EXPECT_EQ(wood.CurrentLevel(), 1);
  EXPECT_FALSE(wood.Crafting) << "saved at 0 progress, it comes back idle";
  EXPECT_TRUE(second.GeneratorById("vimble").Managed);

  EXPECT_TRUE(SameBits(second.TheEconomy().Get("wood"), oddBalance)) << second.TheEconomy().Get("wood");
  EXPECT_TRUE(SameBits(second.TheEconomy().Get("vimble"), thirds)) << second.TheEconomy().Get("vimble");
  EXPECT_TRUE(game.Configs->Currencies.at("stick")->HasEverHad);
  EXPECT_FALSE(game.Configs->Currencies.at("wood")->HasEverHad);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// The two kinds of key meet the roster differently: a stored whole-number level replaces the
// starting one, even with 0, while a stored managed flag can only add to the sheet, so gold stays
// managed with 0 stored.
TEST(GameSavedState, RestoringTakesStoredValuesOverTheRoster) {
  struct Case {
    const char* Key;
    engine::PreferenceStore::Value Stored;
    const char* Id;
    int Level;
    bool Managed;
    const char* Why;
  };
  testing::Sheets sheets = testing::SmallWorld();
  sheets.Currencies += "gold,Gold,1,,0\n";
  sheets.Generators += "gold,1,10,gold:1,,,,vimble:10,,,1.15,,wood,true,false,false\n";
  const Case cases[] = {
      {"gold_Managed", 0, "gold", 0, true, "a generator managed by the sheet stays managed"},
      {"stick_Managed", 1, "stick", 0, true, ""},
      {"stick_Managed", 7, "stick", 0, true, "any positive value counts"},
      {"wood_Level", 0, "wood", 0, false, "a stored 0 outranks the starting level"},
      {"wood_Level", std::string("12"), "wood", 1, false, "a value of another type reads as the roster's level"},
      {"stick_Level", 12, "stick", 12, false, ""},
  };
  for (const Case& c : cases) {
    SmallWorldContent content(sheets, {"wood", "stick", "vimble", "gold"});
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // Each type goes through its own setter, so the store holds the value with the type the case
    // gives it. The text "12" must stay a text, or its case would not test a level of the wrong
    // type.
    std::visit([&](const auto& value) {
      using V = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<V, std::int32_t>) store->SetInt(c.Key, value);
      if constexpr (std::is_same_v<V, float>) store->SetFloat(c.Key, value);
      if constexpr (std::is_same_v<V, std::string>) store->SetString(c.Key, value);
    }, c.Stored);
    LogCapture quiet;
    GameHarness harness(content.Path(), std::move(store));
    const Generator& generator = harness.GeneratorById(c.Id);
    EXPECT_EQ(generator.CurrentLevel(), c.Level) << c.Key << " " << c.Why;
    EXPECT_EQ(generator.Managed, c.Managed) << c.Key << " " << c.Why;
  }
}

}  // namespace
}  // namespace game
