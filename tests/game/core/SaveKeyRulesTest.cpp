// The rules for a save that comes from outside: every key the game writes is known with
// its type and range, and each way a value can be wrong is named with its key.
#include "game/core/SaveKeyRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/core/Autosave.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Prestige.h"
#include "game/support/PlayerSettings.h"

namespace game {
namespace {

// Checks the rules that judge saved values by key: their type, their range, and what becomes of a
// stored value that breaks them. The rules are built from the configs of the running small-world
// game, so limits such as a cycle length come from its content. Check returns an empty text for a
// value that passes and a message otherwise; given the whole save, it judges a progress by the
// level saved with it. MendStored applies the rules to a store, corrects or removes what fails,
// and returns how many values it mended.
class SaveKeyRulesTest : public testing::SmallWorldGame {
 protected:
  // Built from the game's own configs, so an id outside the small world, such as gold, has no
  // rule.
  SaveKeyRules Rules() { return SaveKeyRules::ForContent(*harness.TheGame().Configs); }
};

// Whatever the game itself writes must pass, or an export could never be imported again.
TEST_F(SaveKeyRulesTest, EveryValueThePlayingGameWritesPasses) {
  harness.Frame(1);
  harness.TheGame().SaveAndWrite();
  engine::PreferenceStore& store = harness.Store();
  // Put in by hand at 300, the top of its range, so the loop also meets a value on an edge.
  store.SetInt(Autosave::IntervalKey, Autosave::MaximumIntervalSeconds);
  // Guards the loop below, which would pass on an empty store without checking anything.
  ASSERT_GT(store.Values().size(), 10u);
  const SaveKeyRules rules = Rules();
  for (const auto& [key, value] : store.Values()) EXPECT_EQ(rules.Check(key, value), "") << key;
  // Knows goes by the key alone, so a key can be covered here whether or not the save above wrote
  // it.
  for (const char* key : {PlayerSettings::NotationKey, PlayerSettings::ReduceMotionKey, PlayerSettings::TextSizeKey,
                          PlayerSettings::SoundOnKey, PlayerSettings::VolumeKey, Prestige::PrestigeLevelKey,
                          "wood_ManagerLevel", "stick_Progress", "vimble_HasHad", PlayStatistics::HistoryKey,
                          PlayStatistics::SecondsPlayedKey}) {
    EXPECT_TRUE(rules.Knows(key)) << key;
  }
}

TEST_F(SaveKeyRulesTest, NamesTheKeyAndWhatIsWrongWithItsValue) {
  using Value = engine::PreferenceStore::Value;
  struct Case {
    const char* Note;
    const char* Key;
    Value Held;
    const char* Says;  // empty: the value passes
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // The ends of a range belong to it, so a progress of 1.0 passes. The text 1e999 is beyond the
  // largest double and counts as not finite, while 1.7976931348623157e+308 is that largest double
  // and passes. An empty text passes for a balance but not for a statistic.
  const Case cases[] = {
      {"an unknown key", "gold_Level", std::int32_t{1}, "\"gold_Level\" is not one this game keeps"},
      {"a level below 0", "wood_Level", std::int32_t{-1}, "\"wood_Level\" holds -1, out of its range from 0 to 2147483647"},
      {"the highest level", "wood_Level", std::numeric_limits<std::int32_t>::max(), ""},
      {"a level as text", "wood_Level", std::string("5"), "holds a text where the game keeps a whole number"},
      {"a negative progress", "wood_Progress", -0.5f, "holds -0.5, out of its range from 0 to 1"},
      {"a progress of exactly one cycle", "wood_Progress", 1.0f, ""},
      {"a progress longer than the cycle", "wood_Progress", 1.5f,
       "\"wood_Progress\" holds 1.5, out of its range from 0 to 1 (the cycle of its level, in seconds)"},
      {"an infinite progress", "wood_Progress", infinity, "\"wood_Progress\" holds Infinity"},
      {"a progress as a whole number", "wood_Progress", std::int32_t{1}, "where the game keeps a float"},
      {"a balance that is no number", "vimble_Amount", std::string("lots"), "\"lots\", which is not a finite number"},
      {"an infinite balance", "vimble_Amount", std::string("1e999"), "not a finite number"},
      {"a negative balance", "vimble_Amount", std::string("-3"), "holds -3, out of its range at least 0"},
      {"the largest balance", "vimble_Amount", std::string("1.7976931348623157e+308"), ""},
      {"a balance as a float", "vimble_Amount", 3.0f, "where the game keeps a number as text"},
      {"an empty balance, which counts as missing", "vimble_Amount", std::string(), ""},
      {"an empty statistic", PlayStatistics::SecondsPlayedKey, std::string(), "which is not a finite number"},
      {"a text size between two sizes", PlayerSettings::TextSizeKey, std::int32_t{112},
       "holds 112, out of its range of 100, 125, 150"},
      {"more managers than the list has", "wood_ManagerLevel", std::int32_t{2}, "holds 2, out of its range from 0 to 1"},
      {"a negative prestige level", Prestige::PrestigeLevelKey, std::int32_t{-2}, "\"PrestigeLevel\" holds -2"},
      {"a flag of 2", "wood_Managed", std::int32_t{2}, "out of its range from 0 to 1"},
      {"an unknown notation", PlayerSettings::NotationKey, std::string("roman"),
       "\"roman\", which is none of letters, scientific, engineering"},
      {"an autosave too often", Autosave::IntervalKey, std::int32_t{5}, "holds 5, out of its range from 10 to 300"},
      {"a shutdown before 1970", Game::ClosedGameTimeKey, std::string("-5"), ""},
      {"a negative time played", PlayStatistics::SecondsPlayedKey, std::string("-1"), "out of its range at least 0"},
      {"a progress graph of one minute", PlayStatistics::HistoryKey, std::string("1:") + std::string(16, 'A'), ""},
      {"a damaged progress graph", PlayStatistics::HistoryKey, std::string("1:AB"),
       "\"StatisticsHistory\" is unreadable: its samples are damaged"},
      {"a progress graph as a whole number", PlayStatistics::HistoryKey, std::int32_t{3}, "where the game keeps a text"},
  };
  const SaveKeyRules rules = Rules();
  for (const Case& c : cases) {
    // No save is given here, so a wood progress is held against the cycle of the starting level, 1
    // second.
    const std::string problem = rules.Check(c.Key, c.Held);
    // An empty text needs its own branch: find("") succeeds in every string, so the search below
    // would accept any problem.
    if (*c.Says == '\0') {
      EXPECT_EQ(problem, "") << c.Note;
    } else {
      EXPECT_NE(problem.find(c.Says), std::string::npos) << c.Note << ": " << problem;
    }
  }
}

// A progress is a time within the cycle of the stage its level stands on; the small world's
// wood runs 1 s cycles from level 1 and 0.5 s cycles from level 10.
TEST_F(SaveKeyRulesTest, AProgressIsCheckedAgainstTheCycleOfItsLevel) {
  using Values = SaveKeyRules::Values;
  struct Case {
    const char* Note;
    const char* Progress;  // the key checked
    Values Save;
    bool Passes;
  };
  // Level 9 is still on the stage that begins at level 1, so 0.8 fits its cycle of 1 s. Level 12
  // is on the stage from level 10, where 0.8 exceeds 0.5 s but exactly 0.5 is allowed. The text
  // "12" is no usable level, so wood counts as level 1 and 0.8 passes, though the whole number 12
  // would refuse it.
  const Case cases[] = {
      {"0.8 s at level 9", "wood_Progress", {{"wood_Level", 9}, {"wood_Progress", 0.8f}}, true},
      {"0.8 s at level 12", "wood_Progress", {{"wood_Level", 12}, {"wood_Progress", 0.8f}}, false},
      {"0.5 s at level 12, the level after it", "wood_Progress", {{"wood_Progress", 0.5f}, {"wood_Level", 12}}, true},
      {"a level that breaks its rule reads as the starting level", "wood_Progress",
       {{"wood_Level", std::string("12")}, {"wood_Progress", 0.8f}}, true},
      {"a level of 0 stays on the starting stage", "wood_Progress", {{"wood_Level", 0}, {"wood_Progress", 1.0f}}, true},
      {"a generator not owned at the start, without a level", "stick_Progress", {{"stick_Progress", 2.0f}}, true},
  };
  const SaveKeyRules rules = Rules();
  for (const Case& c : cases) {
    // The whole save goes in with the value, because the level that decides the cycle is another
    // key. It is found whether it was listed before or after the progress.
    const std::string problem = rules.Check(c.Progress, c.Save.at(c.Progress), c.Save);
    EXPECT_EQ(problem.empty(), c.Passes) << c.Note << ": " << problem;
  }
}

// A start of the game mends a stored value that breaks its rule before anything reads it:
// counted as missing, or brought to the nearest value of its range, with one warning
// that names the key; a value that passes and a key of another kind are left alone.
TEST_F(SaveKeyRulesTest, AStartMendsEachValueThatBreaksItsRuleAsTheRuleSays) {
  using Value = engine::PreferenceStore::Value;
  struct Case {
    const char* Note;
    const char* Key;
    Value Stored;
    std::optional<Value> Reads;  // what the store holds after: nothing when missing
    const char* Warning;        // empty: none
  };
  // The remedy depends on the key as well as on the fault. A level of -4 or a balance of -3 is
  // dropped, while a progress, a flag or a manager count moves to the nearest end of its range:
  // 7.0 becomes 1.0. An infinite progress is dropped, not moved. A text size goes to the nearest
  // allowed one: 120 is 5 from 125 but 20 from 100. The lowest 32-bit number lies 2147483748 below
  // 100, a distance that 32 bits cannot hold, and must still end at 100.
  const Case cases[] = {
      {"a good level", "wood_Level", std::int32_t{4}, std::int32_t{4}, ""},
      {"a negative level is missing", "wood_Level", std::int32_t{-4}, std::nullopt,
       "The saved \"wood_Level\" holds -4, out of its range from 0 to 2147483647; it counts as missing"},
      {"a level as text is missing", "wood_Level", std::string("4"), std::nullopt, "where the game keeps a whole number"},
      {"a progress past its cycle completes it", "wood_Progress", 7.0f, 1.0f, "; it counts as 1"},
      {"a negative progress is none", "wood_Progress", -7.0f, 0.0f, "; it counts as 0"},
      {"an infinite progress is missing", "wood_Progress", std::numeric_limits<float>::infinity(), std::nullopt,
       "; it counts as missing"},
      {"a flag above 1 is on", "stick_Managed", std::int32_t{7}, std::int32_t{1}, "; it counts as 1"},
      {"more managers than the list holds are all of it", "wood_ManagerLevel", std::int32_t{9}, std::int32_t{1},
       "; it counts as 1"},
      {"a volume above 100", PlayerSettings::VolumeKey, std::numeric_limits<std::int32_t>::max(), std::int32_t{100},
       "; it counts as 100"},
      {"the least text size", PlayerSettings::TextSizeKey, std::numeric_limits<std::int32_t>::min(), std::int32_t{100},
       "; it counts as 100"},
      {"a text size nearer the middle one", PlayerSettings::TextSizeKey, std::int32_t{120}, std::int32_t{125},
       "; it counts as 125"},
      {"a negative balance is missing", "vimble_Amount", std::string("-3"), std::nullopt, "; it counts as missing"},
      {"a key this game does not keep is left as it is", "gold_Level", std::int32_t{-1}, std::int32_t{-1}, ""},
      {"a shutdown time is left to the catch-up", Game::ClosedGameTimeKey, std::string("12ab"), std::string("12ab"), ""},
  };
  const SaveKeyRules rules = Rules();
  for (const Case& c : cases) {
    // A new store for each case holds just the one key, so a count of 1 can come only from that
    // key.
    engine::MemoryPreferenceStore store;
    std::visit([&store, &c](const auto& value) {
      using Held = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<Held, std::int32_t>) store.SetInt(c.Key, value);
      else if constexpr (std::is_same_v<Held, float>) store.SetFloat(c.Key, value);
      else store.SetString(c.Key, value);
    }, c.Stored);
    // The capture must exist before MendStored runs, or the warning would be missed.
    engine::LogCapture capture;
    const int mended = rules.MendStored(store);
    const auto held = store.Values().find(c.Key);
    if (c.Reads) {
      ASSERT_NE(held, store.Values().end()) << c.Note;
      // Both sides are variants, so the type has to match too: a float 1 would not equal the whole
      // number 1.
      EXPECT_EQ(held->second, *c.Reads) << c.Note;
    } else {
      EXPECT_EQ(held, store.Values().end()) << c.Note;
    }
    const std::vector<std::string> warnings = capture.Messages(engine::LogLevel::Warning);
    if (*c.Warning == '\0') {
      EXPECT_EQ(mended, 0) << c.Note;
      // The message is built only when the check fails, and then the list has an entry for front()
      // to return.
      EXPECT_TRUE(warnings.empty()) << c.Note << ": " << warnings.front();
    } else {
      EXPECT_EQ(mended, 1) << c.Note;
      // This must be an ASSERT, which leaves the test, because front() below needs an entry.
      ASSERT_EQ(warnings.size(), 1u) << c.Note;
      EXPECT_NE(warnings.front().find(c.Key), std::string::npos) << c.Note << ": " << warnings.front();
      EXPECT_NE(warnings.front().find(c.Warning), std::string::npos) << c.Note << ": " << warnings.front();
    }
  }
}

}  // namespace
}  // namespace game
