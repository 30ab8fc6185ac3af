// The player bot's week as crafter sim plays it: sessions with the time away run through the
// game's own offline progress, the same events for the same seed, and each of a person's
// pacing goals failing the check when a copy of the shipped content asks too much of it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../game/GameTestSupport.h"
#include "app/CommandLine.h"
#include "app/SimCommand.h"
#include "engine/base/Log.h"
#include "game/core/Game.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

SimSettings Player(int sessionsPerDay, double sessionSeconds) {
  SimSettings settings;
  settings.Play = game::BotPlay::Player;
  settings.SessionsPerDay = sessionsPerDay;
  settings.SessionSeconds = sessionSeconds;
  return settings;
}

// One session a day of ten minutes: the player is away 23 h 50 min, of which the game's
// offline progress counts its cap of six hours, exactly as on a player's return; the bot
// buys nothing while away.
TEST(SimSessions, TheTimeAwayRunsThroughTheGamesOfflineProgressWithItsCap) {
  engine::LogCapture quiet;
  Simulation run(Player(1, 600));
  ASSERT_TRUE(run.Started()) << run.StartError();
  std::vector<game::OfflineProgress> returns;
  engine::Connection listening =
      run.TheGame().OfflineProgressMade.Connect([&](const game::OfflineProgress& progress) { returns.push_back(progress); });
  run.RunUntil(86400 + 120);
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_NEAR(returns[0].SecondsAway, 86400 - 600, 0.1);
  EXPECT_EQ(returns[0].SecondsCounted, game::Game::MaximumSimulatedSpan);
  EXPECT_NEAR(run.GameSeconds(), 86400 + 120, 0.02);
  ASSERT_FALSE(run.Events().empty());
  for (const game::BotEvent& event : run.Events()) {
    const double at = Simulation::EventSeconds(event);
    EXPECT_TRUE(at < 600.02 || at >= 86400) << "a purchase at " << at << " s, while the player was away";
  }
  EXPECT_GE(Simulation::EventSeconds(run.Events().back()), 86400) << "the player buys on coming back";
}

TEST(SimSessions, ThePlayersDayIsTheSameForTheSameSeed) {
  engine::LogCapture quiet;
  auto events = [](std::uint64_t seed) {
    SimSettings settings = Player(8, 600);
    settings.Seed = seed;
    Simulation run(settings);
    run.RunUntil(86400);
    return run.FormatEvents();
  };
  const std::string first = events(7);
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, events(7));
}

TEST(SimSessions, TheScheduleReadsAsSessionsADayOfSomeMinutesAndRefusesNoPlayOrMoreThanADay) {
  struct Case {
    const char* Value;
    int SessionsPerDay;  // -1: refused
    double Minutes;
  };
  const Case cases[] = {
      {"8x10", 8, 10},  {"8x10min", 8, 10}, {"3x7.5", 3, 7.5}, {"1x1440", 1, 1440}, {"none", 0, 0},
      {"0x10", -1, 0},  {"8x0", -1, 0},     {"2x721", -1, 0},  {"8", -1, 0},       {"x10", -1, 0},
      {"8x-5", -1, 0},  {"8xten", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    const ParseResult parsed = ParseCommandLine({"sim", "--sessions", c.Value});
    if (c.SessionsPerDay < 0) {
      EXPECT_FALSE(parsed.Line);
      EXPECT_NE(parsed.Error.find("--sessions"), std::string::npos) << parsed.Error;
      continue;
    }
    ASSERT_TRUE(parsed.Line) << parsed.Error;
    EXPECT_EQ(parsed.Line->SessionsPerDay, c.SessionsPerDay);
    EXPECT_DOUBLE_EQ(parsed.Line->SessionMinutes, c.Minutes);
  }
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A copy of the shipped content (its sheets, sprites and sounds linked) with goals of its own.
void WriteCopyWithGoals(const fs::path& folder, const std::string& goals) {
  const fs::path shipped = fs::path(CRAFTER_SOURCE_DIR) / "content";
  fs::create_directories(folder);
  for (const char* part : {"sheets", "sprites", "sounds"}) fs::create_directory_symlink(shipped / part, folder / part);
  std::ofstream(folder / "pacing.csv") << "sessions,8,10 min\nprestige speed-up,1.5 x\n" << goals << "\n";
}

int RunCheck(const fs::path& folder, std::string& out) {
  const std::string command = "cd '" + folder.parent_path().string() + "' && '" CRAFTER_BINARY "' sim --check --hours 24 --sheets '" +
                              folder.filename().string() + "' --out s.csv >out.txt 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  out = ReadAll(folder.parent_path() / "out.txt");
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Each goal of a person's play, asked for beyond what the shipped content gives in a day:
// the check fails with status 3 and names the goal.
TEST(SimSessions, ACopyThatAsksTooMuchOfOneGoalFailsTheCheck) {
  struct Case {
    const char* Goal;
    const char* Shown;
  };
  const Case cases[] = {
      {"session decision,at most,0 s", "session decision"},
      {"idle in session,at most,0 s", "idle in session"},
      {"prestige gain,at least,1000 x", "prestige gain"},
      {"prestiges per day,at most,0", "prestiges per day"},
      {"shortest run,at least,7 d", "shortest run"},
      {"first run level,at least,100000", "first run level"},
      {"catch up,at most,0 %", "catch up"},
      {"greedy prestiges per day,at most,0", "greedy prestiges per day"},
      {"greedy shortest run,at least,7 d", "greedy shortest run"},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Goal);
    const fs::path copy = folder.Path() / ("copy" + std::to_string(&c - cases));
    WriteCopyWithGoals(copy, c.Goal);
    std::string out;
    EXPECT_EQ(RunCheck(copy, out), 3) << out;
    EXPECT_NE(out.find(std::string("  ") + c.Shown), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL"), std::string::npos) << out;
  }
  // The same copy asking what the content gives passes.
  const fs::path fair = folder.Path() / "fair";
  WriteCopyWithGoals(fair, "session decision,at most,1 min\nshortest run,at least,1 h\ngreedy shortest run,at least,30 min");
  std::string out;
  EXPECT_EQ(RunCheck(fair, out), 0) << out;
}

}  // namespace
}  // namespace app
