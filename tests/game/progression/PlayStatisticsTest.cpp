// The player's statistics: the time played (and not the time away), the money earned, the
// purchases and the best rate, and the graph's ring of one sample a minute, which is saved
// with the game, comes back after a restart and is ignored, with one warning, when damaged.
#include "game/progression/PlayStatistics.h"

#include <gtest/gtest.h>

#include <variant>

#include "../GameTestSupport.h"
#include "game/progression/Prestige.h"

namespace game {
namespace {

using engine::LogLevel;
using testing::GameHarness;

using testing::CopyOf;

class PlayStatisticsTest : public testing::SmallWorldGame {
 protected:
  PlayStatistics& Statistics() { return *harness.TheGame().Statistics; }
  // The first frame only starts the clock; the seconds after it count.
  void Play(GameHarness& game, int seconds) {
    for (int i = 0; i < seconds; ++i) game.Frame(1);
  }
};

TEST_F(PlayStatisticsTest, TakesOneSampleAMinuteOfPlay) {
  ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
  int sampled = 0;
  engine::Connection counting = Statistics().Sampled.Connect([&sampled] { ++sampled; });
  harness.Frame(1);
  harness.TheEconomy().Deposit("vimble", 90);
  Play(harness, 59);
  EXPECT_TRUE(Statistics().History().Empty()) << "59 seconds are not a minute";
  Play(harness, 1);
  ASSERT_EQ(Statistics().History().Size(), 1u);
  // The balance and the crafters with a row (the money's own generator has none).
  EXPECT_EQ(Statistics().History().At(0), (ProgressHistory::Sample{100, 1}));
  Play(harness, 120);
  EXPECT_EQ(Statistics().History().Size(), 3u);
  EXPECT_EQ(sampled, 3);
  EXPECT_DOUBLE_EQ(Statistics().SecondsPlayed(), 180);
}

TEST_F(PlayStatisticsTest, ALongSpanAddsItsMinutesButNeverMoreThanADay) {
  harness.Frame(1);
  // A frame longer than the game ever runs at once counts as the longest it runs.
  harness.Frame(1e6);
  EXPECT_EQ(Statistics().History().Size(), static_cast<std::size_t>(Game::MaximumSimulatedSpan / 60));
  int sampled = 0;
  engine::Connection counting = Statistics().Sampled.Connect([&sampled] { ++sampled; });
  Statistics().Advance(harness.TheGame().World, 1e9);
  EXPECT_EQ(Statistics().History().Size(), ProgressHistory::Capacity);
  EXPECT_EQ(sampled, 1) << "one notice for the whole span";
  Statistics().Advance(harness.TheGame().World, -5);
  Statistics().Advance(harness.TheGame().World, std::nan(""));
  EXPECT_DOUBLE_EQ(Statistics().SecondsPlayed(), Game::MaximumSimulatedSpan + 1e9);
}

TEST_F(PlayStatisticsTest, TheTimeAwayIsNotPlayedButWhatItMadeIsEarned) {
  harness.GeneratorById("vimble").SetManaged(true);
  Play(harness, 31);
  const double earnedBefore = Statistics().MoneyEarned();
  EXPECT_GT(earnedBefore, 0) << "the money crafter's output is earned";
  harness.Engine().SendPause(true);
  harness.Clock().Advance(3600);
  harness.Engine().SendPause(false);
  // The return's first frame starts the clock again.
  Play(harness, 1);
  EXPECT_DOUBLE_EQ(Statistics().SecondsPlayed(), 30);
  EXPECT_GT(Statistics().MoneyEarned(), earnedBefore + 1000) << "an hour of the money crafter's work";
}

TEST_F(PlayStatisticsTest, CountsPurchasesSalesAndTheBestRate) {
  Game& game = harness.TheGame();
  harness.Frame(1);
  harness.TheEconomy().Deposit("vimble", 1000);
  ASSERT_TRUE(game.Purchase("wood"));
  ASSERT_TRUE(game.Purchase("stick"));
  EXPECT_EQ(Statistics().Purchases(), 2);

  harness.TheEconomy().Deposit("wood", 10);
  const double earnedBefore = Statistics().MoneyEarned();
  const double sale = harness.TheEconomy().SellCurrency("wood");
  harness.Frame(1);
  EXPECT_DOUBLE_EQ(Statistics().MoneyEarned() - earnedBefore, 1000 + sale) << "the deposit and the sale";

  harness.GeneratorById("wood").SetManaged(true);
  harness.Frame(1);
  const double best = harness.TheEconomy().IncomePerSecond();
  EXPECT_GT(best, 0);
  EXPECT_DOUBLE_EQ(Statistics().BestRate(), best);
  // A prestige clears the crafters and their rates; the best rate stays, and so does the money earned.
  harness.GeneratorById("wood").SetManaged(false);
  harness.GeneratorById("wood").SetCurrentLevel(0);
  harness.Frame(1);
  EXPECT_LT(harness.TheEconomy().IncomePerSecond(), best);
  EXPECT_DOUBLE_EQ(Statistics().BestRate(), best);
}

TEST_F(PlayStatisticsTest, EverythingComesBackAfterARestart) {
  harness.TheEconomy().Deposit("vimble", 40);
  ASSERT_TRUE(harness.TheGame().Purchase("wood"));
  harness.TheGame().Prestige->PrestigeLevel = 2;
  harness.Frame(1);
  Play(harness, 150);
  harness.Engine().SendPause(true);
  const PlayStatistics& before = Statistics();
  ASSERT_EQ(before.History().Size(), 2u);

  GameHarness restarted(content.Path(), CopyOf(harness.Store()));
  const PlayStatistics& after = *restarted.TheGame().Statistics;
  EXPECT_DOUBLE_EQ(after.SecondsPlayed(), 150);
  EXPECT_DOUBLE_EQ(after.MoneyEarned(), before.MoneyEarned());
  EXPECT_EQ(after.Purchases(), 1);
  EXPECT_DOUBLE_EQ(after.BestRate(), before.BestRate());
  EXPECT_EQ(after.Prestiges(), 2);
  EXPECT_EQ(after.History().Samples(), before.History().Samples());
  // The half minute under way at the restart is not lost.
  restarted.Frame(1);
  for (int i = 0; i < 30; ++i) restarted.Frame(1);
  EXPECT_EQ(after.History().Size(), 3u);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(PlayStatistics, ADamagedStoredFigureOrRingIsIgnoredWithOneWarning) {
  testing::SmallWorldContent content;
  struct Case {
    const char* Why;
    const char* Key;
    std::string Text;
  };
  const std::string oversized = "1:" + std::string((ProgressHistory::Capacity + 1) * 16, 'A');
  const Case cases[] = {
      {"a ring of another form", PlayStatistics::HistoryKey, "samples, please"},
      {"a ring longer than a day", PlayStatistics::HistoryKey, oversized},
      {"a ring cut in the middle of a sample", PlayStatistics::HistoryKey, "1:AAAAAAAAAAAAAAAAAAAA"},
      {"a time played that is no number", PlayStatistics::SecondsPlayedKey, "a while"},
      {"a money earned below 0", PlayStatistics::MoneyEarnedKey, "-12"},
      {"a count of purchases that is no whole number", PlayStatistics::PurchasesKey, "4.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    engine::LogCapture capture;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->SetString(c.Key, c.Text);
    GameHarness game(content.Path(), std::move(store));
    const PlayStatistics& statistics = *game.TheGame().Statistics;
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    bool named = false;
    for (const engine::LogLine& line : capture.Lines()) named = named || line.Message.find(c.Key) != std::string::npos;
    EXPECT_TRUE(named) << "the warning names the key";
    EXPECT_TRUE(statistics.History().Empty());
    EXPECT_EQ(statistics.SecondsPlayed() + statistics.MoneyEarned() + static_cast<double>(statistics.Purchases()), 0);
    // The game goes on and the next save writes a sound ring over the damaged one.
    game.Frame(1);
    for (int i = 0; i < 60; ++i) game.Frame(1);
    game.Engine().SendPause(true);
    std::string problem;
    EXPECT_TRUE(ProgressHistory::Decode(game.Store().GetString(PlayStatistics::HistoryKey), problem)) << problem;
  }
}

}  // namespace
}  // namespace game
