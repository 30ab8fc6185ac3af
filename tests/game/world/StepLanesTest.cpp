// The lane step on flat arrays against the step of a single generator, written out scalar:
// every width the processor may run leaves the same bits in every lane and flags the same
// lanes, over edge values (negative zero, not-a-number, infinities, subnormal times, cycles
// of zero or below the step) and over many steps in a row, where a cycle end comes due.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/world/StepLanes.h"

namespace game {
namespace {

using step_lanes::Set;

struct Lane {
  float Accumulated;
  float Cycle;
  bool Running;
  bool Waiting;
};

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float Tiny = std::numeric_limits<float>::denorm_min();

// Two blocks and a half: the last block is padding that neither runs nor waits.
const std::vector<Lane> Lanes = {
    {0.0f, 1.0f, true, false},     {-0.0f, 1.0f, true, false},   {-0.0f, 1.0f, false, false},
    {-0.0f, 1.0f, false, true},    {0.984f, 1.0f, true, false},  {Nan, 1.0f, true, false},
    {0.5f, Nan, true, false},      {Infinity, 1.0f, true, false}, {-Infinity, 1.0f, true, false},
    {Tiny, 0.0f, true, false},     {0.0f, 0.001f, true, false},  {3.0f, 0.25f, false, true},
    {1e30f, 2.0f, true, false},    {0.7f, 0.75f, true, true},    {Nan, Nan, false, false},
    {0.2f, 5.0f, true, false},     {4.99f, 5.0f, true, false},   {0.015f, 0.016f, true, false},
    {-1.0f, 0.5f, true, false},    {0.3f, -1.0f, true, false},
};

struct Arrays {
  std::vector<float> Accumulated;
  std::vector<float> Cycle;
  std::vector<std::int32_t> Running;
  std::vector<std::int32_t> Waiting;
  std::vector<std::int32_t> Event;

  explicit Arrays(const std::vector<Lane>& lanes) {
    const std::size_t padded = step_lanes::Padded(lanes.size());
    for (const Lane& lane : lanes) {
      Accumulated.push_back(lane.Accumulated);
      Cycle.push_back(lane.Cycle);
      Running.push_back(lane.Running ? Set : 0);
      Waiting.push_back(lane.Waiting ? Set : 0);
    }
    Accumulated.resize(padded, 0.0f);
    Cycle.resize(padded, 0.0f);
    Running.resize(padded, 0);
    Waiting.resize(padded, 0);
    Event.assign(padded, 0);
  }
};

// The step of Generator::Update for one lane: a running cycle takes the step and is due
// once its time is not below its cycle time; a waiting lane is due in every step.
bool ScalarStep(Arrays& arrays) {
  bool any = false;
  for (std::size_t lane = 0; lane < arrays.Accumulated.size(); ++lane) {
    bool due = arrays.Waiting[lane] != 0;
    if (arrays.Running[lane]) {
      arrays.Accumulated[lane] += 0.016f;
      due = due || !(arrays.Accumulated[lane] < arrays.Cycle[lane]);
    }
    arrays.Event[lane] = due ? Set : 0;
    any = any || due;
  }
  return any;
}

using LaneStep = bool (*)(float*, const float*, const std::int32_t*, const std::int32_t*, std::int32_t*,
                          std::size_t, float);

bool Step(LaneStep step, Arrays& arrays) {
  return step(arrays.Accumulated.data(), arrays.Cycle.data(), arrays.Running.data(), arrays.Waiting.data(),
              arrays.Event.data(), arrays.Accumulated.size(), 0.016f);
}

void ExpectSameBits(const Arrays& expected, const Arrays& actual, int step) {
  for (std::size_t lane = 0; lane < expected.Accumulated.size(); ++lane) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(expected.Accumulated[lane]), std::bit_cast<std::uint32_t>(actual.Accumulated[lane]))
        << "lane " << lane << ", step " << step;
    EXPECT_EQ(expected.Event[lane], actual.Event[lane]) << "lane " << lane << ", step " << step;
  }
}

TEST(StepLanes, EveryWidthStepsEachLaneAsTheScalarStep) {
  std::vector<std::pair<const char*, LaneStep>> widths = {{"four wide", step_lanes::AdvanceRunningFourWide},
                                                          {"widest available", step_lanes::AdvanceRunning}};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (step_lanes::WideLanesAvailable()) widths.push_back({"eight wide", step_lanes::AdvanceRunningWide});
#endif
  for (const auto& [name, step] : widths) {
    SCOPED_TRACE(name);
    Arrays expected(Lanes);
    Arrays actual(Lanes);
    // Enough steps that the slow lanes come due too (5 s cycles are 313 steps).
    for (int round = 0; round < 400; ++round) {
      const bool expectedAny = ScalarStep(expected);
      ASSERT_EQ(expectedAny, Step(step, actual)) << "step " << round;
      ExpectSameBits(expected, actual, round);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(StepLanes, NothingIsFlaggedWhenNoCycleEndsAndNoneWaits) {
  Arrays arrays({{0.0f, 1.0f, true, false}, {0.5f, 2.0f, true, false}, {0.3f, 0.4f, false, false}});
  EXPECT_FALSE(step_lanes::AdvanceRunning(arrays.Accumulated.data(), arrays.Cycle.data(), arrays.Running.data(),
                                          arrays.Waiting.data(), arrays.Event.data(), arrays.Accumulated.size(),
                                          0.016f));
  EXPECT_EQ(arrays.Accumulated[0], 0.016f);
  EXPECT_EQ(arrays.Accumulated[2], 0.3f) << "an idle lane keeps its time";
}

}  // namespace
}  // namespace game
