// The fixed-step clock: frames, the accumulator, the cap, and a clock that moves back.

#include <gtest/gtest.h>

#include <cmath>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::SmallWorldContent;

// TickRate is a float while spans and accumulator are doubles, so remainders are worked out with
// its widened value, a little above 0.016.
constexpr double Step = static_cast<double>(Game::TickRate);

// A generator that is always mid-cycle and never finishes, so its AccumulatedTime counts
// the simulation steps it has seen.
Generator& AddStepCounter(Game& game) {
  auto probe = std::make_unique<Generator>();
  probe->Base.Id = "probe";
  probe->Economy = game.Economy;
  probe->SetCurrentLevel(1);
  probe->CurrentStage.ProductionSpeed = 1e9f;
  probe->Crafting = true;
  Generator& handle = *probe;
  // The list takes over the pointer and the generator itself doesn't move, so the reference stays
  // good while the entry is in the list. The probe isn't added to game.Generators, the lookup by
  // id.
  game.GeneratorsList.push_back(std::move(probe));
  return handle;
}

// The AccumulatedTime that n steps add up to, summed the way Update sums it.
float StepsToTime(int steps) {
  // Float addition rounds at each step, so steps * TickRate could differ in the last bits and fail
  // the exact comparisons.
  float total = 0;
  for (int i = 0; i < steps; ++i) total += Game::TickRate;
  return total;
}

class GameClock : public testing::SmallWorldGame {};

TEST_F(GameClock, TheStepWidensToTheStatedDouble) { EXPECT_EQ(Step, 0.01600000075995922); }

TEST_F(GameClock, UtcSecondsNowReadsTheEngineClock) {
  EXPECT_EQ(harness.TheGame().UtcSecondsNow(), GameHarness::StartUtc);
  harness.Clock().Advance(2.5);
  EXPECT_EQ(harness.TheGame().UtcSecondsNow(), GameHarness::StartUtc + 2.5);
}

TEST_F(GameClock, TheFirstFrameOnlyStartsTheClock) {
  Game& game = harness.TheGame();
  ASSERT_FALSE(game.StartupFailed()) << game.StartupError();
  Generator& probe = AddStepCounter(game);
  const auto& wood = *game.Configs->Currencies.at("wood");
  // Automated, the wood crafter counts in the rates whether or not a cycle of it runs.
  game.Generators.at("wood")->SetManaged(true);

  // Half a second would be 31 steps if it counted, but the first frame has no earlier time to
  // measure from.
  harness.Frame(0.5);
  EXPECT_EQ(game.LastUpdateTime, harness.Clock().UtcSecondsNow());
  EXPECT_EQ(probe.AccumulatedTime, 0);
  EXPECT_EQ(wood.Rate, 0) << "no rates on the first frame";

  harness.Frame(0.02);
  EXPECT_EQ(probe.AccumulatedTime, StepsToTime(1));
  EXPECT_EQ(wood.Rate, 1) << "the second frame recomputes rates";
}

TEST_F(GameClock, SimulateRunsWholeStepsAndCarriesTheRest) {
  struct Case {
    std::vector<double> Spans;
    int Steps;
    const char* Why;
  };
  // Steps is the whole part of the time handed over divided by Step, across all spans of a case:
  // 1.0 / 0.016 = 62.5 gives 62 and leaves about 0.008 s. A span equal to Step has to run, so the
  // comparison must include equality.
  const Case cases[] = {
      {{0.04}, 2, "two steps, about 0.008 s left"},
      {{0.01}, 0, "shorter than a step only fills the accumulator"},
      {{0.01, 0.01}, 1, "the remainder carries over between calls"},
      {{Step}, 1, "exactly one step"},
      {{0.016}, 0, "0.016 in double is just below the widened step"},
      {{1.0}, 62, ""},
      {{-5.0, 0.02}, 1, "a negative span neither runs nor lowers the accumulator"},
  };
  for (const Case& c : cases) {
    Game& game = harness.TheGame();
    // All cases share one game, so accumulator and generator times start from zero again, and
    // pop_back takes the probe, the last entry, off at the end.
    game.SimulationAccumulator = 0;
    for (auto& generator : game.GeneratorsList) generator->AccumulatedTime = 0;
    Generator& probe = AddStepCounter(game);
    double handed = 0;
    for (double span : c.Spans) {
      game.Simulate(span, Game::TickRate);
      // A negative span counts as zero: {-5.0, 0.02} hands over 0.02 s, one step with about 0.004
      // s left.
      handed += std::max(span, 0.0);
    }
    EXPECT_EQ(probe.AccumulatedTime, StepsToTime(c.Steps)) << c.Why;
    double remainder = handed;
    for (int i = 0; i < c.Steps; ++i) remainder -= Step;
    EXPECT_NEAR(game.SimulationAccumulator, remainder, 1e-12) << c.Why;
    EXPECT_GE(game.SimulationAccumulator, 0) << c.Why;
    EXPECT_LT(game.SimulationAccumulator, Step) << c.Why;
    game.GeneratorsList.pop_back();
  }
}

// What a step counter shows after a fresh game has run `drive`. One engine runs at a time,
// since the game reaches its engine through Engine::Current().
template <class Drive>
std::pair<float, double> CountedAfter(engine::RunsInEditor editor, Drive&& drive) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  GameHarness harness(content.Path(), nullptr, GameHarness::StartUtc, editor);
  Generator& probe = AddStepCounter(harness.TheGame());
  drive(harness);
  return {probe.AccumulatedTime, harness.TheGame().SimulationAccumulator};
}

TEST(GameClockCap, AFrameAfterTenHoursSimulatesSixHours) {
  double lastUpdate = 0;
  double now = 0;
  auto stalled = CountedAfter(engine::RunsInEditor::No, [&](GameHarness& harness) {
    harness.Frame(1);
    // This frame spans 36000 s and must end exactly where one call of 21600 s ends, accumulator
    // included. LastUpdateTime still moves to the present, so later frames don't make up the four
    // hours dropped.
    harness.Frame(10 * 3600.0);
    lastUpdate = harness.TheGame().LastUpdateTime;
    now = harness.Clock().UtcSecondsNow();
  });
  auto sixHours = CountedAfter(engine::RunsInEditor::No,
                               [](GameHarness& harness) { harness.TheGame().Simulate(21600.0, Game::TickRate); });
  EXPECT_EQ(stalled, sixHours);
  EXPECT_EQ(lastUpdate, now);
}

TEST(GameClockCap, FOneAddsAnHourOnlyInTheEditor) {
  // The first frame starts the clock, and F1 is queued before the second. In the editor the result
  // has to equal a bare 3600 s call exactly, so the frame's own 0.02 s must not come on top.
  auto frames = [](bool pressF1) {
    return [pressF1](GameHarness& harness) {
      harness.Frame(1);
      if (pressF1) harness.Engine().GetInput().QueueKeyDown(engine::Key::F1);
      harness.Frame(0.02);
    };
  };
  auto anHour = [](GameHarness& harness) { harness.TheGame().Simulate(3600.0, Game::TickRate); };
  EXPECT_EQ(CountedAfter(engine::RunsInEditor::Yes, frames(true)), CountedAfter(engine::RunsInEditor::Yes, anHour));
  EXPECT_EQ(CountedAfter(engine::RunsInEditor::No, frames(true)), CountedAfter(engine::RunsInEditor::No, frames(false)))
      << "a player build ignores F1";
}

TEST_F(GameClock, AClockSetBackCountsAsNoTime) {
  Game& game = harness.TheGame();
  Generator& probe = AddStepCounter(game);
  harness.Frame(1);
  harness.Frame(0.01);
  const double carried = game.SimulationAccumulator;
  ASSERT_GT(carried, 0);

  // LastUpdateTime has to follow the clock back. If it stayed, the next frame would still measure
  // about -30 s and run nothing; instead 0.01 s carried and 0.01 s new make 0.02 s, enough for one
  // step.
  harness.Frame(-30);
  EXPECT_EQ(game.SimulationAccumulator, carried) << "a negative span never lowers the accumulator";
  EXPECT_EQ(probe.AccumulatedTime, 0);

  harness.Frame(0.01);
  EXPECT_EQ(probe.AccumulatedTime, StepsToTime(1)) << "the clock goes on at once, with no debt to make up";
}

}  // namespace
}  // namespace game
