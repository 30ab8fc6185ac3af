// Offline progress: the time since the stored shutdown time, its log lines and its dialog,
// and the pause and resume notices around it.

#include <gtest/gtest.h>

#include <cmath>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "game/support/NumberText.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;
using testing::Sheets;
using testing::SmallWorldContent;

// One automated generator that makes `perCycle` gold every 10 s; nothing else runs by itself.
Sheets GoldWorld(const std::string& perCycle) {
  Sheets sheets = testing::SmallWorld();
  sheets.Currencies += "gold,Gold,1,,0\n";
  sheets.Generators += "gold,1,10,gold:" + perCycle + ",,,,vimble:10,,,1.15,,wood,true,false,false\n";
  return sheets;
}

// A store in which the player owns the gold generator and left secondsAgo before the
// harness's start.
std::unique_ptr<engine::PreferenceStore> StoreClosedSecondsAgo(double secondsAgo) {
  // Level 1 makes the generator owned. The time is stored as round-trip text so that reading it
  // back gives the same double; a negative secondsAgo puts the shutdown after the harness's start.
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt(Game::LevelKey("gold"), 1);
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(GameHarness::StartUtc - secondsAgo));
  return store;
}

std::vector<std::string> OfflineLines(const LogCapture& capture) {
  std::vector<std::string> lines;
  for (const std::string& line : capture.Messages(LogLevel::Debug)) {
    // An offline run logs two lines: one that starts with "simulating " (rfind at position 0 is a
    // prefix test) and one with the sum, such as "22, 10 = 12". Other debug lines are dropped.
    if (line.rfind("simulating ", 0) == 0 || line.find(" = ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(GameIdleProgress, AFirstLaunchSimulatesAndShowsNothing) {
  SmallWorldContent content(GoldWorld("2"), {"wood", "stick", "vimble", "gold"});
  // The capture has to exist before the harness, because the offline run happens while the harness
  // starts the game.
  LogCapture capture;
  GameHarness harness(content.Path());
  ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
  EXPECT_TRUE(OfflineLines(capture).empty());
  EXPECT_FALSE(harness.TheGame().IdleProgressModal->IsOpen());
  EXPECT_EQ(harness.TheGame().SimulationAccumulator, 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(GameIdleProgress, LogLinesAndDialogFollowTheNetGain) {
  struct Case {
    std::string PerCycle;
    double SecondsAway;
    std::vector<std::string> Lines;
    std::string Details;  // empty: no dialog
    const char* Why;
  };
  // The second line reads balance after, balance before = whole items gained. 65 s hold six
  // cycles: 6 * 2 = 12 takes 10 to 22, and 6 * 0.3 = 1.8 is cut to 1. The clock stands still
  // during the run, so it measures 0 ms: 0 / 65 prints 0, and 0 / 0 prints NaN. For thirty hours,
  // 21600 s divided by the widened step is about 1349999.94, so one step is missing and the 2160th
  // cycle stays open.
  const Case cases[] = {
      {"2", 65,
       {"simulating 65 seconds. time: 0ms, ms/sec: 0", "22, 10 = 12"},
       "While you were away, your crafters made 12 items!",
       "a gain after more than a minute shows the dialog"},
      {"2", 15, {"simulating 15 seconds. time: 0ms, ms/sec: 0", "12, 10 = 2"}, "",
       "15 s is a glance away: the goods count, with no dialog"},
      {"0.3", 65, {"simulating 65 seconds. time: 0ms, ms/sec: 0", "11.8, 10 = 1"}, "", "a gain of 1.8 is one item"},
      {"2", 30 * 3600.0,
       {"simulating 21600 seconds. time: 0ms, ms/sec: 0", "4328, 10 = 4318"},
       "While you were away, your crafters made 4.31K items!",
       "thirty hours away count as six: 2159 whole cycles of 10 s fit into 1349999 steps; the count in the notation "
       "of every amount"},
      {"2", -600,
       {"simulating 0 seconds. time: 0ms, ms/sec: NaN", "10, 10 = 0"},
       "",
       "a shutdown time in the future counts as no time"},
  };
  for (const Case& c : cases) {
    SmallWorldContent content(GoldWorld(c.PerCycle), {"wood", "stick", "vimble", "gold"});
    LogCapture capture;
    GameHarness harness(content.Path(), StoreClosedSecondsAgo(c.SecondsAway));
    Game& game = harness.TheGame();
    ASSERT_FALSE(game.StartupFailed()) << game.StartupError();
    EXPECT_EQ(OfflineLines(capture), c.Lines) << c.Why;
    EXPECT_EQ(game.IdleProgressModal->IsOpen(), !c.Details.empty()) << c.Why;
    ASSERT_TRUE(game.IdleProgressDetails);
    EXPECT_EQ(game.IdleProgressDetails->Text, c.Details) << c.Why;
    EXPECT_GE(game.SimulationAccumulator, 0) << c.Why;
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.Why;
  }
}

TEST(GameIdleProgress, AShutdownTimeThatDoesNotReadIsReportedAndSkipped) {
  SmallWorldContent content;
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  // The text starts with digits, so a reader that stopped at the first bad character would take 12
  // for a time. The whole text has to parse, or the offline run is skipped.
  store->SetString(Game::ClosedGameTimeKey, "12ab");
  LogCapture capture;
  GameHarness harness(content.Path(), std::move(store));
  EXPECT_FALSE(harness.TheGame().StartupFailed());
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Couldn't parse time: 12ab"});
  EXPECT_TRUE(OfflineLines(capture).empty());
}

class PauseAndResume : public testing::SmallWorldGame {
 protected:
  PauseAndResume() : SmallWorldGame(GoldWorld("2"), {"wood", "stick", "vimble", "gold"}) {
    // The level is set after startup and no shutdown time is stored, so no offline run comes
    // before the test's own and Gold() starts at zero.
    harness.GeneratorById("gold").SetCurrentLevel(1);
  }

  double Gold() { return harness.TheEconomy().Get("gold"); }
};

TEST_F(PauseAndResume, AResumeWithoutAPauseDoesNothing) {
  harness.Frame(1);
  harness.Clock().Advance(100);
  // DidNavigateAway is still false here, so the notice may not start an offline run although 100 s
  // have passed.
  harness.Engine().SendPause(false);
  EXPECT_TRUE(OfflineLines(capture).empty());
  EXPECT_FALSE(harness.TheGame().DidNavigateAway);
}

TEST_F(PauseAndResume, TimeInTheBackgroundCountsOnce) {
  Game& game = harness.TheGame();
  harness.Frame(1);
  // This is the first frame that simulates, 62 steps. The count below needs it: 600 s alone are
  // 37499 whole steps, one short of sixty cycles of 625 steps.
  harness.Frame(1);
  harness.Engine().SendPause(true);
  EXPECT_TRUE(game.DidNavigateAway);
  EXPECT_TRUE(harness.Store().HasKey(Game::ClosedGameTimeKey));

  harness.Clock().Advance(600);
  harness.Engine().SendPause(false);
  const double afterResume = Gold();
  EXPECT_EQ(afterResume, 120) << "600 s away is sixty cycles of 2 gold";
  // If LastUpdateTime stayed at the last frame, the next one would measure the 600 s once more and
  // add about 120 gold.
  EXPECT_EQ(game.LastUpdateTime, harness.Clock().UtcSecondsNow());

  harness.Frame(0.02);
  EXPECT_EQ(Gold(), afterResume) << "the next frame does not run the 600 s again";
}

TEST_F(PauseAndResume, EveryLaterResumeSimulatesFromTheStoredTime) {
  harness.Frame(1);
  harness.Engine().SendPause(true);
  harness.Clock().Advance(100);
  harness.Engine().SendPause(false);
  harness.Clock().Advance(100);
  harness.Engine().SendPause(false);
  auto lines = OfflineLines(capture);
  // Each resume logs two lines, so indexes 0 and 2 are the opening ones. The stored time is
  // written at the pause and not by a resume, so the second resume measures 100 + 100 = 200 s.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "simulating 100 seconds. time: 0ms, ms/sec: 0");
  EXPECT_EQ(lines[2], "simulating 200 seconds. time: 0ms, ms/sec: 0");
  EXPECT_TRUE(harness.TheGame().DidNavigateAway);
}

TEST_F(PauseAndResume, LeavingTheGameMarksItAndSaves) {
  harness.Frame(1);
  // The key must be absent first, or the check after Quit could pass on a time written earlier.
  ASSERT_FALSE(harness.Store().HasKey(Game::ClosedGameTimeKey));
  harness.Engine().Quit();
  EXPECT_TRUE(harness.TheGame().DidNavigateAway);
  EXPECT_EQ(harness.Store().GetString(Game::ClosedGameTimeKey), NumberText::RoundTrip(harness.Clock().UtcSecondsNow()));
  EXPECT_EQ(harness.Store().SaveCount(), 1) << "the engine writes the store once the exit entry has run";
}

// What the game reports to its listeners (the offline dialog) after each return: the
// items are the whole gold the time away made, the only balance that moves by itself.
TEST_F(PauseAndResume, EachReturnReportsItemsMadeTimeAwayAndTimeCounted) {
  struct Case {
    double SecondsAway;
    float SecondsCounted;
    bool WorthTelling;
    const char* Why;
  };
  // Each case pauses anew and so stores a new time, which keeps the cases apart although they
  // share one game. SecondsAway is reported as measured, even -3600, while SecondsCounted stays
  // between 0 and MaximumSimulatedSpan.
  const Case cases[] = {
      {600, 600, true, "all of the time counts"},
      {30 * 3600.0, Game::MaximumSimulatedSpan, true, "only six of thirty hours count"},
      {-3600, 0, false, "a clock set back counts as no time"},
      {59, 59, false, "just under a minute is still a glance away"},
      {60, 60, true, "a whole minute away is an absence"},
  };
  std::vector<OfflineProgress> heard;
  engine::Connection listening =
      harness.TheGame().OfflineProgressMade.Connect([&](const OfflineProgress& progress) { heard.push_back(progress); });
  harness.Frame(1);
  for (const Case& c : cases) {
    heard.clear();
    const double before = Gold();
    harness.Engine().SendPause(true);
    harness.Clock().Advance(c.SecondsAway);
    harness.Engine().SendPause(false);
    ASSERT_EQ(heard.size(), 1u) << c.Why;
    EXPECT_EQ(heard[0].ItemsMade, std::floor(Gold() - before)) << c.Why;
    EXPECT_EQ(heard[0].SecondsAway, c.SecondsAway) << c.Why;
    EXPECT_EQ(heard[0].SecondsCounted, c.SecondsCounted) << c.Why;
    EXPECT_EQ(heard[0].IsWorthTelling(), c.WorthTelling) << c.Why;
  }
}

TEST_F(PauseAndResume, AClockSetBackDuringThePauseNeverLowersTheAccumulator) {
  Game& game = harness.TheGame();
  harness.Frame(1);
  harness.Frame(0.01);
  const double carried = game.SimulationAccumulator;
  harness.Engine().SendPause(true);
  harness.Clock().Advance(-3600);
  harness.Engine().SendPause(false);
  EXPECT_EQ(game.SimulationAccumulator, carried);
  // The 0.01 s carried and 0.01 s new make 0.02 s: one step runs and about 0.004 s stay. This
  // needs the resume to move LastUpdateTime back with the clock; measured from the old time, the
  // span would be negative.
  harness.Frame(0.01);
  EXPECT_LT(game.SimulationAccumulator, carried) << "a step ran as soon as real time reached it";
}

}  // namespace
}  // namespace game
