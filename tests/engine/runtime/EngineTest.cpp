/*
 * Drives the engine's frame loop and its basic services by hand, with frame lengths, keys and
 * clock times chosen by the tests. What is queued or hooked before RunFrame is observed after it,
 * so the order of calls is part of each check. The clock, random and screen tests need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/Engine.h"

using namespace engine;

TEST(EngineTest, DeltaTimeIsScaledAndCapped) {
  Engine engine;
  engine.RunFrame(0.02);
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime, 0.02f);
  engine.GetTime().TimeScale = 0.5f;
  engine.RunFrame(0.02);
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime, 0.01f);
  engine.GetTime().TimeScale = 1;
  // The scale is back at 1, so the ten seconds are cut by the cap alone. A negative frame gives
  // zero, so time never runs backwards, yet it still counts as the fourth frame.
  engine.RunFrame(10.0);
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime, Time::MaximumDeltaTime);
  engine.RunFrame(-1.0);
  EXPECT_EQ(engine.GetTime().DeltaTime, 0.0f);
  EXPECT_EQ(engine.GetTime().FrameCount, 4);
}

TEST(EngineTest, HooksRunInPhaseOrder) {
  Engine engine;
  std::string order;
  // Added out of order on purpose, so the result can come only from the phases and not from the
  // order of adding.
  engine.AddFrameHook(FramePhase::Draw, [&] { order += "D"; });
  engine.AddFrameHook(FramePhase::Input, [&] { order += "I"; });
  engine.AddFrameHook(FramePhase::Layout, [&] { order += "L"; });
  engine.AddFrameHook(FramePhase::Animate, [&] { order += "A"; });
  engine.RunFrame(0.016);
  EXPECT_EQ(order, "IALD");
}

TEST(EngineTest, KeysLastExactlyOneFrame) {
  Engine engine;
  Input& input = engine.GetInput();
  input.QueueKeyDown(Key::F2);
  engine.RunFrame(0.016);
  EXPECT_TRUE(input.GetKeyDown(Key::F2));
  EXPECT_TRUE(input.GetKey(Key::F2));
  // The key stays held until a release is queued; only the down and up signals end after a single
  // frame.
  input.QueueKeyUp(Key::F2);
  engine.RunFrame(0.016);
  EXPECT_FALSE(input.GetKeyDown(Key::F2));
  EXPECT_TRUE(input.GetKeyUp(Key::F2));
  EXPECT_FALSE(input.GetKey(Key::F2));
  engine.RunFrame(0.016);
  EXPECT_FALSE(input.GetKeyUp(Key::F2));
}

TEST(EngineTest, CurrentIsTheNewestLiveEngine) {
  Engine outer;
  EXPECT_EQ(&Engine::Current(), &outer);
  {
    Engine inner;
    EXPECT_EQ(&Engine::Current(), &inner);
  }
  EXPECT_EQ(&Engine::Current(), &outer);
}

TEST(ClockTest, FakeClockDrivesStopwatchAndUtc) {
  FakeClock clock(100.0);
  Stopwatch stopwatch(clock);
  stopwatch.Start();
  clock.Advance(1.5);
  stopwatch.Stop();
  clock.Advance(10);
  // Only the 1.5 s between start and stop count, while the clock itself moves on to 100 + 1.5 + 10
  // = 111.5.
  EXPECT_DOUBLE_EQ(stopwatch.ElapsedMilliseconds(), 1500.0);
  EXPECT_DOUBLE_EQ(clock.UtcSecondsNow(), 111.5);
}

TEST(ClockTest, SystemClockReadsUtcInSeconds) {
  SystemClock clock;
  double now = clock.UtcSecondsNow();
  // Any date after 2020 and before 2100 will do; this catches a wrong unit or epoch.
  EXPECT_GT(now, 1.58e9);
  EXPECT_LT(now, 4.1e9);
}

TEST(RandomTest, SeedRepeatsAndRangesHold) {
  Random first(42);
  Random second(42);
  for (int i = 0; i < 100; ++i) {
    int a = first.Range(0, 10);
    EXPECT_EQ(a, second.Range(0, 10));
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 10);
    float f = first.Range(-2.0f, 3.0f);
    // The second generator makes the same calls with the results unused, which keeps both
    // sequences in step for the next comparison.
    second.Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    Vector2 point = first.InsideUnitCircle();
    second.InsideUnitCircle();
    EXPECT_LE(point.Length(), 1.0f + 1e-6f);
  }
  // An empty range gives its lower bound, although the upper bound of a whole-number range is
  // otherwise excluded.
  EXPECT_EQ(first.Range(5, 5), 5);
}

TEST(ScreenTest, SafeAreaDefaultsToWholeScreenAndHasTextForm) {
  Screen screen;
  screen.Width = 1080;
  screen.Height = 1920;
  EXPECT_EQ(screen.GetSafeArea().ToString(), "(x:0.00, y:0.00, width:1080.00, height:1920.00)");
}
