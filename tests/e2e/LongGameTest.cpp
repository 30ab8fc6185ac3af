// The content the whole-loop bot was tuned to (tests/data/loop) as a long game: the bot plays
// seven days of game time on the real, headless game, prestiges included. The first purchase within 2 minutes, five
// generators owned within the first hour, never more than 2 hours between two purchases of
// any kind, the first prestige between 8 and 16 hours, at least 3 prestiges, and every run
// after a prestige owning what the run before owned at its prestige within 60 % of that
// run's length.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SimCommand.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "LoopContent.h"

namespace app {
namespace {

constexpr double Hour = 3600;

// One run between two prestiges (or the start and the end), as the events tell it.
struct PlayedRun {
  double Start = 0;
  double End = 0;
  int OwnedAtEnd = 0;
  // When the run owned a number of generators, by that number.
  std::vector<std::pair<int, double>> Owned;
};

TEST(LongGame, SevenDaysOfTheWholeLoopKeepTheirPace) {
  if (CRAFTER_SANITIZED_BUILD) {
    // The pace is a property of the sheets, which the plain build checks; under the
    // sanitizers a week of game time takes far too long and runs nothing new.
    GTEST_SKIP() << "a week of game time is checked by the plain build";
  }
  game::testing::TemporaryFolder folder;
  SimSettings settings;
  settings.ContentDirectory = MakeLoopContent(folder.Path()).string();
  engine::LogCapture log;
  Simulation run(settings);
  ASSERT_TRUE(run.Started()) << run.StartError();
  const int ownedAtStart = run.GeneratorsOwned();
  const double week = 7 * 24 * Hour;
  run.RunUntil(week);

  const std::vector<game::BotEvent>& events = run.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_LE(Simulation::EventSeconds(events.front()), 120) << "first purchase: " << events.front().Id;

  std::vector<PlayedRun> runs(1);
  int owned = ownedAtStart;
  int ownedAfterAnHour = ownedAtStart;
  double previous = 0;
  std::string previousId = "the start";
  for (const game::BotEvent& event : events) {
    const double at = Simulation::EventSeconds(event);
    EXPECT_LE(at - previous, 2 * Hour) << "from " << previousId << " to " << event.Id << " at " << at / Hour << " h";
    previous = at;
    previousId = event.Id;
    if (event.Kind == game::BotEventKind::Generator) {
      ++owned;
      runs.back().Owned.push_back({owned, at});
    } else if (event.Kind == game::BotEventKind::Prestige) {
      runs.back().End = at;
      runs.back().OwnedAtEnd = owned;
      owned = ownedAtStart;
      runs.emplace_back();
      runs.back().Start = at;
    }
    if (at <= Hour) ownedAfterAnHour = owned;
  }
  runs.back().End = week;
  EXPECT_LE(week - previous, 2 * Hour) << "the last purchase, " << previousId << ", and the end of the week";
  EXPECT_GE(ownedAfterAnHour, 5);

  const int prestiges = static_cast<int>(runs.size()) - 1;
  ASSERT_GE(prestiges, 3);
  EXPECT_GE(runs[0].End, 8 * Hour);
  EXPECT_LE(runs[0].End, 16 * Hour);
  for (std::size_t i = 1; i < runs.size(); ++i) {
    SCOPED_TRACE("the run after prestige " + std::to_string(i));
    const PlayedRun& before = runs[i - 1];
    const PlayedRun& after = runs[i];
    const double allowed = 0.6 * (before.End - before.Start);
    if (before.OwnedAtEnd <= ownedAtStart) continue;  // the run begins where the one before ended
    auto reached = std::find_if(after.Owned.begin(), after.Owned.end(),
                                [&](const std::pair<int, double>& step) { return step.first >= before.OwnedAtEnd; });
    if (reached == after.Owned.end()) {
      // Still on its way at the end of the week: it may not have used up its time yet.
      EXPECT_LE(after.End - after.Start, allowed) << "it never owned the " << before.OwnedAtEnd << " generators";
      continue;
    }
    EXPECT_LE(reached->second - after.Start, allowed)
        << "owning " << before.OwnedAtEnd << " generators again, after a run of " << (before.End - before.Start) / Hour
        << " h";
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a week of play logs no error";
}

}  // namespace
}  // namespace app
