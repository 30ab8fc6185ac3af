/*
 * Drives coroutines through the engine's frames and checks when they advance and how they end: by
 * finishing, by throwing, or by being dropped with their component or engine. Start runs a routine
 * up to the first wait that holds it, and RunFrame then lets it go on if that wait is over.
 * Progress is read from variables the routine writes by reference, so these must live as long as
 * the routine may run.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

Routine CountSteps(int& stage, const bool& gate) {
  stage = 1;
  co_await NextFrame{};
  stage = 2;
  // The condition reads gate through the reference, so a change the test makes between frames is
  // seen at the next check.
  co_await WaitUntil{[&] { return gate; }};
  stage = 3;
}

}  // namespace

TEST(RoutineTest, FirstStretchRunsAtOnceAndWaitUntilResumesTheFrameItHolds) {
  Engine engine;
  int stage = 0;
  bool gate = false;
  engine.GetRoutines().Start(CountSteps(stage, gate));
  EXPECT_EQ(stage, 1);
  engine.RunFrame(0.016);
  EXPECT_EQ(stage, 2);
  engine.RunFrame(0.016);
  EXPECT_EQ(stage, 2);
  gate = true;
  engine.RunFrame(0.016);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(engine.GetRoutines().Count(), 0);
}

TEST(RoutineTest, WaitUntilThatAlreadyHoldsGoesOnAtOnce) {
  Engine engine;
  int stage = 0;
  bool gate = true;
  // The lambda captures nothing: captures would live in the closure, not in the coroutine's frame,
  // while parameters are kept in the frame across waits.
  auto body = [](int& stage, const bool& gate) -> Routine {
    co_await WaitUntil{[&] { return gate; }};
    stage = 7;
  };
  engine.GetRoutines().Start(body(stage, gate));
  EXPECT_EQ(stage, 7);
}

TEST(RoutineTest, RoutineOfADestroyedComponentIsDropped) {
  Engine engine;
  struct Owner : Component {};
  auto& owner = engine.GetScene().CreateObject("owner").AddComponent<Owner>();
  int stage = 0;
  bool gate = false;
  owner.StartRoutine(CountSteps(stage, gate));
  // Without this, the frame below would carry the routine past NextFrame to stage 2.
  Destroy(owner);
  engine.RunFrame(0.016);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(engine.GetRoutines().Count(), 0);
}

TEST(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsIt) {
  Engine engine;
  LogCapture capture;
  auto body = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  engine.GetRoutines().Start(body());
  engine.RunFrame(0.016);
  EXPECT_TRUE(capture.Contains("Routine stopped by an error: boom"));
  EXPECT_EQ(engine.GetRoutines().Count(), 0);
}

// A routine dropped while it waits must release what its wait holds exactly once. The wait
// is named, as the engine's routines must write a wait whose condition owns something.
TEST(RoutineTest, DroppingAWaitingRoutineReleasesItsWaitOnce) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  bool cleanedUp = false;
  {
    Engine engine;
    auto body = [](std::shared_ptr<int> owned, bool& cleanedUp) -> Routine {
      struct Cleanup {
        bool& Flag;
        ~Cleanup() { Flag = true; }
      } cleanup{cleanedUp};
      WaitUntil zero{[owned] { return *owned == 0; }};
      co_await zero;
      *owned = 1;  // never reached: the routine is dropped while it waits
    };
    engine.GetRoutines().Start(body(held, cleanedUp));
    // From here only the routine's own copies keep the number alive, so the weak pointer shows
    // when they are gone.
    held.reset();
    engine.RunFrame(0.016);
    EXPECT_FALSE(watch.expired()) << "the waiting routine still holds its condition";
  }
  EXPECT_TRUE(cleanedUp) << "the routine's locals are destroyed when it is dropped";
  EXPECT_TRUE(watch.expired()) << "and so is everything its wait held, once";
}
