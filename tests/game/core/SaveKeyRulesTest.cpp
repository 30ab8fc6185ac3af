// The rules for a save that comes from outside: every key the game writes is known with
// its type and range, and each way a value can be wrong is named with its key.
#include "game/core/SaveKeyRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "../GameTestSupport.h"
#include "game/core/Autosave.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Prestige.h"
#include "game/support/PlayerSettings.h"

namespace game {
namespace {

class SaveKeyRulesTest : public testing::SmallWorldGame {
 protected:
  // The rules are built from the configuration of the running small world, so IDs such as wood,
  // stick and vimble are known while gold is not. A test that needs other IDs has to change the
  // content first, as the rules take them from there.
  SaveKeyRules Rules() { return SaveKeyRules::ForContent(*harness.TheGame().Configs); }
};

// Whatever the game itself writes must pass, or an export could never be imported again.
TEST_F(SaveKeyRulesTest, EveryValueThePlayingGameWritesPasses) {
  harness.Frame(1);
  harness.TheGame().SaveAndWrite();
  engine::PreferenceStore& store = harness.Store();
  // The longest interval is put in by hand to show that the upper end of the range belongs to it.
  // The next test holds the range, 10 to 300, and a value of 5 that falls below it.
  store.SetInt(Autosave::IntervalKey, Autosave::MaximumIntervalSeconds);
  // The loop below would pass on an empty store without checking anything, so the save must first
  // have left more than ten entries.
  ASSERT_GT(store.Values().size(), 10u);
  const SaveKeyRules rules = Rules();
  for (const auto& [key, value] : store.Values()) EXPECT_EQ(rules.Check(key, value), "") << key;
  // These keys are asked for by name because the loop above covers just what this short game
  // happened to write. Knows looks at the key alone, so no value has to be stored for it.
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
  // The held type is part of each rule, so the literals spell it out: level 5 as a text fails
  // although its digits are fine, and a balance of 3.0f fails because balances are kept as text. A
  // text balance must also parse to a finite double: 1.7976931348623157e+308 is the largest one
  // and passes, while 1e999 overflows. A closing time of -5 passes, as that key has no lower limit
  // at 0.
  const Case cases[] = {
      {"an unknown key", "gold_Level", std::int32_t{1}, "\"gold_Level\" is not one this game keeps"},
      {"a level below 0", "wood_Level", std::int32_t{-1}, "\"wood_Level\" holds -1, out of its range from 0 to 2147483647"},
      {"the highest level", "wood_Level", std::numeric_limits<std::int32_t>::max(), ""},
      {"a level as text", "wood_Level", std::string("5"), "holds a text where the game keeps a whole number"},
      {"a negative progress", "wood_Progress", -0.5f, "holds -0.5, out of its range at least 0"},
      {"an infinite progress", "wood_Progress", infinity, "\"wood_Progress\" holds Infinity"},
      {"a progress as a whole number", "wood_Progress", std::int32_t{1}, "where the game keeps a float"},
      {"a balance that is no number", "vimble_Amount", std::string("lots"), "\"lots\", which is not a finite number"},
      {"an infinite balance", "vimble_Amount", std::string("1e999"), "not a finite number"},
      {"a negative balance", "vimble_Amount", std::string("-3"), "holds -3, out of its range at least 0"},
      {"the largest balance", "vimble_Amount", std::string("1.7976931348623157e+308"), ""},
      {"a balance as a float", "vimble_Amount", 3.0f, "where the game keeps a number as text"},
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
    const std::string problem = rules.Check(c.Key, c.Held);
    // A passing value needs its own branch, because find with an empty text succeeds at position 0
    // of any string and would accept every problem.
    if (*c.Says == '\0') {
      EXPECT_EQ(problem, "") << c.Note;
    } else {
      // Says is just a part of the expected message, so a case can pin down the key, the value or
      // the range without repeating the full sentence.
      EXPECT_NE(problem.find(c.Says), std::string::npos) << c.Note << ": " << problem;
    }
  }
}

}  // namespace
}  // namespace game
