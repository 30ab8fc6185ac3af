/*
 * Drives single tweens through an Engine and checks what they write, when they complete and how
 * they end. A tween reads its start value through a getter, eases towards the end value and writes
 * through a setter; the transform shorthands do the same for position and scale. Tweens live in
 * the current engine's TweenManager, and Tween is a handle that may outlast what it refers to. The
 * tests start tweens, advance time with Play, then compare values, callbacks and the manager's
 * counts.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// A component with plain values for getter/setter tweens; it counts the writes it gets.
class Dial : public Component {
 public:
  float Value = 0;
  Color Tint = Color::Black();
  int Writes = 0;

  Tween FloatTo(float end, float seconds) {
    // The tween's target is this component, so Tweens::Kill(dial) finds it and destroying the
    // component ends it. The comma in the setter makes both the assignment and the count part of
    // one statement.
    return Tweens::To(*this, [this] { return Value; }, [this](float v) { Value = v, ++Writes; }, end, seconds);
  }
};

// Frame spans that are exact in binary, so sums of them land exactly on tween ends.
constexpr double Frame = 0.0625;

// engine comes first because the other members are taken from it, in the order they are declared.
struct TweenFixture : ::testing::Test {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject& object = scene.CreateObject("object");
  Dial& dial = object.AddComponent<Dial>();

  void Play(double seconds, double frame = Frame) {
    // Runs whole frames until the span is covered; the slack keeps a rounding error in the sum
    // from causing one more.
    for (double done = 0; done < seconds - 1e-9; done += frame) engine.RunFrame(frame);
  }
};

// Compares each axis with a tolerance of a few float steps, for values that went through parent
// transforms or easing. Where a tween must land exactly, the tests use EXPECT_EQ instead.
void ExpectVector(Vector3 actual, Vector3 expected) {
  EXPECT_FLOAT_EQ(actual.X, expected.X);
  EXPECT_FLOAT_EQ(actual.Y, expected.Y);
  EXPECT_FLOAT_EQ(actual.Z, expected.Z);
}

}  // namespace

TEST_F(TweenFixture, GetterSetterTweenPlaysItsEaseAndLandsOnTheEnd) {
  dial.Value = 2;
  bool completed = false;
  dial.FloatTo(6, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Play(0.25);
  // From 2 to 6, a quarter of the way is 2 + 4 * 0.25 = 3.
  EXPECT_FLOAT_EQ(dial.Value, 3);
  Play(0.75);
  EXPECT_EQ(dial.Value, 6);
  EXPECT_TRUE(completed);
}

TEST_F(TweenFixture, NoEaseChosenPlaysTheDefault) {
  dial.FloatTo(1, 1);
  Play(0.5);
  // Going from 0 to 1 in 1 s makes the value equal to the eased time itself.
  EXPECT_FLOAT_EQ(dial.Value, ApplyEase(DefaultEase, 0.5f));
}

TEST_F(TweenFixture, ColourTweenMovesAllFourChannels) {
  Tweens::To(dial, [this] { return dial.Tint; }, [this](Color c) { dial.Tint = c; }, Color{1, 0.5f, 0, 0}, 1)
      .SetEase(Ease::Linear);
  Play(0.5);
  // Half way from opaque black (0, 0, 0, 1) to (1, 0.5, 0, 0); alpha falls while red and green
  // rise.
  EXPECT_FLOAT_EQ(dial.Tint.R, 0.5f);
  EXPECT_FLOAT_EQ(dial.Tint.G, 0.25f);
  EXPECT_FLOAT_EQ(dial.Tint.B, 0);
  EXPECT_FLOAT_EQ(dial.Tint.A, 0.5f);
}

TEST_F(TweenFixture, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  dial.FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Play(0.25);
  // Not even the unchanged start value is written during the delay.
  EXPECT_EQ(dial.Writes, 0);
  dial.Value = 6;  // changed by someone else during the delay: the tween starts from here
  Play(0.25 + 0.5);
  // 0.5 s into the tween, from 6 to 10, gives 8. A start value read at creation would be 0 and
  // give 5.
  EXPECT_FLOAT_EQ(dial.Value, 8);
}

TEST_F(TweenFixture, TransformShorthandsWriteTheirOwnPropertyOnly) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({2, 0, 0});
  SceneObject& child = scene.CreateObject("child", &parent);
  child.SetLocalPosition({0, 1, 0});

  // These three run side by side. The two on object change different properties, so neither
  // overwrites the other.
  Tweens::MoveX(child, 5, 0.5f);
  Tweens::LocalMoveY(object, -3, 0.5f);
  Tweens::Scale(object, 2, 0.5f);
  Play(0.5);
  // World x 5 under a parent at x 2 is local x 3; y is left alone.
  ExpectVector(child.LocalPosition(), {3, 1, 0});
  ExpectVector(object.LocalPosition(), {0, -3, 0});
  ExpectVector(object.LocalScale(), {2, 2, 2});

  Tweens::Move(child, {0, 0, 4}, 0.25f);
  Tweens::LocalMove(object, {1, 2, 3}, 0.25f);
  Play(0.25);
  // Move sets the world position, so under the parent at x 2 the child's local x has become -2.
  ExpectVector(child.Position(), {0, 0, 4});
  ExpectVector(object.LocalPosition(), {1, 2, 3});
}

TEST_F(TweenFixture, LoopsRestartFromTheStartValue) {
  int completions = 0;
  dial.FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  Play(1.25);
  // 0.25 s into the second loop; after 1.5 s more it is 0.75 s into the third, at 2.75 s in all.
  // Only the end at 3 s runs OnComplete.
  EXPECT_FLOAT_EQ(dial.Value, 0.25f);
  Play(1.5);
  EXPECT_FLOAT_EQ(dial.Value, 0.75f);
  EXPECT_EQ(completions, 0);
  Play(0.25);
  EXPECT_EQ(dial.Value, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween tween = dial.FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
  Play(10.25);
  // 10.25 / 0.5 = 20.5 loops, so the value is half way through one.
  EXPECT_FLOAT_EQ(dial.Value, 0.5f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, PunchSwingsBothWaysAndEndsExactlyAtItsStart) {
  struct Case {
    int Vibrato;
    float Elasticity;
    float Seconds;
  };
  const Case cases[] = {{10, 1, 0.5f}, {4, 0.5f, 0.3f}, {1, 0, 0.5f}, {10, 1, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("vibrato " + std::to_string(c.Vibrato) + ", elasticity " + std::to_string(c.Elasticity));
    // These values are exact in binary, so the comparison with the start after the punch can be
    // exact too.
    const Vector3 start{1.25f, 0.75f, 1};
    object.SetLocalScale(start);
    Tweens::PunchScale(object, {0.15f, 0.3f, 0}, c.Seconds, c.Vibrato, c.Elasticity);
    float highest = start.Y;
    float lowest = start.Y;
    // 40 frames of 1/64 s are 0.625 s, longer than the longest punch. The 0.3 s punches end
    // between two frames, and the last write must still be the exact start.
    for (int frame = 0; frame < 40; ++frame) {
      engine.RunFrame(1.0 / 64);
      highest = std::max(highest, object.LocalScale().Y);
      lowest = std::min(lowest, object.LocalScale().Y);
    }
    EXPECT_EQ(object.LocalScale(), start);
    // The punch pushes y by 0.3. Frames needn't hit the peak of a swing, so the check asks only
    // for more than 0.1.
    EXPECT_GT(highest, start.Y + 0.1f) << "the first swing goes most of the punch's way";
    // Elasticity 0 allows no swing to the far side, so y must not drop below the start at all.
    if (c.Elasticity == 0) {
      EXPECT_EQ(lowest, start.Y) << "no swing against the punch";
    } else if (c.Vibrato > 1) {
      EXPECT_LT(lowest, start.Y - 0.01f) << "swings back past the start";
    }
  }
}

TEST_F(TweenFixture, PunchPositionMovesTheLocalPositionAndReturns) {
  object.SetLocalPosition({3, 4, 0});
  Tween punch = Tweens::PunchPosition(object, {0, 15, 0}, 0.5f, 10, 1);
  Play(0.125);
  EXPECT_NE(object.LocalPosition(), (Vector3{3, 4, 0}));
  // The punch has no x part, so x keeps its value even in the middle of a swing.
  EXPECT_EQ(object.LocalPosition().X, 3);
  Play(0.375);
  EXPECT_EQ(object.LocalPosition(), (Vector3{3, 4, 0}));
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenFixture, KillWithoutCompletingLeavesTheValueWhereItWas) {
  bool completed = false;
  Tween tween = dial.FloatTo(8, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Play(0.5);
  tween.Kill();
  Play(1);
  // Half of the way to 8, unchanged by the further second of frames.
  EXPECT_FLOAT_EQ(dial.Value, 4);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenFixture, KillWithCompletingSetsTheEndAndRunsOnComplete) {
  int completions = 0;
  Tween tween = dial.FloatTo(8, 1).SetLoops(-1).OnComplete([&] { ++completions; });
  Play(0.5);
  // Kill(true) finishes even an endless tween: it writes the end value, 8, and runs OnComplete
  // before returning, so no frame is needed in between.
  tween.Kill(true);
  EXPECT_EQ(dial.Value, 8);
  EXPECT_EQ(completions, 1);
  // A punch completed early lands where it started.
  object.SetLocalScale({1, 1, 1});
  Tween punch = Tweens::PunchScale(object, {0.5f, 0.5f, 0}, 1);
  Play(0.125);
  punch.Complete();
  EXPECT_EQ(object.LocalScale(), Vector3::One());
  // A further second of frames shows that a completed tween doesn't run its callback again.
  Play(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, KillByTargetStopsOnlyThatTargetsTweens) {
  SceneObject& other = scene.CreateObject("other");
  Tweens::LocalMoveX(object, 4, 1).SetEase(Ease::Linear);
  Tweens::Scale(object, 3, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(other, 4, 1).SetEase(Ease::Linear);
  bool dialDone = false;
  dial.FloatTo(1, 1).OnComplete([&] { dialDone = true; });
  Play(0.5);

  // Only tweens whose target is the object itself count. The dial sits on the same object, yet its
  // tween has the component as target and survives until the next call.
  EXPECT_EQ(Tweens::Kill(object), 2);
  EXPECT_EQ(Tweens::Kill(dial, true), 1);
  EXPECT_EQ(Tweens::Kill(object), 0);
  Play(0.5);
  // Both were stopped at half time: x is half of 4, and the scale is half way from 1 to 3.
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 2);
  EXPECT_FLOAT_EQ(object.LocalScale().X, 2);
  EXPECT_FLOAT_EQ(other.LocalPosition().X, 4);
  EXPECT_TRUE(dialDone);
  EXPECT_EQ(dial.Value, 1);
}

TEST_F(TweenFixture, TimeScaleZeroFreezesTweensAndOtherScalesSpeedThemUp) {
  dial.FloatTo(1, 1).SetEase(Ease::Linear);
  Play(0.25);
  engine.GetTime().TimeScale = 0;
  Play(2);
  EXPECT_FLOAT_EQ(dial.Value, 0.25f);
  engine.GetTime().TimeScale = 2;
  Play(0.25);
  // With the scale at 2, 0.25 s of frames moves the tween by 0.5 s, so it goes from 0.25 to 0.75.
  // The 2 s at scale 0 added nothing.
  EXPECT_FLOAT_EQ(dial.Value, 0.75f);
}

TEST_F(TweenFixture, DestroyedTargetIsLeftAloneAndItsTweensEndSilently) {
  // The values live outside the target, so the test can see whether anything still writes.
  float value = 0;
  int writes = 0;
  bool completed = false;
  // dial is only the target here; the getter and setter use the local variables. Those outlive the
  // dial, so a late write would show up in the count and not touch freed memory.
  Tween tween = Tweens::To(dial, [&] { return value; }, [&](float v) { value = v, ++writes; }, 1, 1)
                    .OnComplete([&] { completed = true; });
  SceneObject& doomed = scene.CreateObject("doomed");
  Tween move = Tweens::Move(doomed, {5, 5, 5}, 1);
  Play(0.25);
  const int writesBefore = writes;
  Destroy(dial);
  Destroy(doomed);
  // Later frames run after the objects are freed; the sanitizer build checks nothing touches them.
  Play(1.5);
  // Destroying a target neither finishes the tween nor runs its OnComplete, unlike Kill(true).
  EXPECT_EQ(writes, writesBefore);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::Current().TweenCount(), 0);
}

TEST_F(TweenFixture, HandlesStaySafeAfterTheirTweenEnded) {
  Tween ended = dial.FloatTo(1, 0.125f);
  Play(0.25);
  ASSERT_FALSE(ended.IsActive());
  // The ended tween's slot is reused; the stale handle must not reach the new tween.
  Tween fresh = Tweens::LocalMoveX(object, 2, 1).SetEase(Ease::Linear);
  // If either of these calls reached the new tween, it would be stopped or wait 5 s, and x would
  // not be at 2 after one second.
  ended.Kill();
  ended.SetDelay(5).SetEase(Ease::InBack).SetLoops(-1);
  Play(1);
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 2);
  // A default handle refers to no tween: queries return false or 0, and Kill does nothing.
  EXPECT_FALSE(Tween().IsActive());
  EXPECT_EQ(Tween().Duration(), 0);
  Tween().Kill(true);
}

TEST_F(TweenFixture, AutoKillOffKeepsTheCompletedTweenUntilKilled) {
  Tween kept = dial.FloatTo(1, 0.25f).SetAutoKill(false);
  Play(0.5);
  // With auto kill off, active means that the manager still holds the tween, not that it is
  // moving. It keeps its place in the count until someone kills it.
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_EQ(dial.Value, 1);
  kept.Kill();
  EXPECT_FALSE(kept.IsActive());
  EXPECT_EQ(TweenManager::Current().TweenCount(), 0);
}

TEST_F(TweenFixture, OnCompleteMayChainAndStopTweens) {
  // A completion action that starts the next tween and stops another one on the way.
  Tween other = Tweens::LocalMoveY(object, 1, 5);
  // The callback runs while the manager is advancing tweens, so both ending one and adding one
  // must work in the middle of that pass.
  dial.FloatTo(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    other.Kill();
    dial.FloatTo(0, 0.25f).SetEase(Ease::Linear);
  });
  Play(0.25);
  // The chained tween has not moved yet: the first one ended exactly on a frame, with no time left
  // over. 0.125 s later the new one is half way back, at 0.5.
  EXPECT_EQ(dial.Value, 1);
  EXPECT_FALSE(other.IsActive());
  Play(0.125);
  EXPECT_FLOAT_EQ(dial.Value, 0.5f);
  Play(0.125);
  EXPECT_EQ(dial.Value, 0);
}

TEST_F(TweenFixture, GrowingPastTheCapacityWarnsOnceAndKeepsWorking) {
  // Room for two tweens and one sequence. Five tweens and two sequences pass both limits, the
  // first one three times over, yet each kind warns only once.
  Tweens::SetCapacity(2, 1);
  LogCapture capture;
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 5; ++i) {
    movers.push_back(&scene.CreateObject("mover"));
    Tweens::LocalMoveX(*movers.back(), 1, 0.25f);
  }
  Tweens::NewSequence().AppendInterval(0.25f);
  Tweens::NewSequence().AppendInterval(0.25f);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2) << "one for tweens, one for sequences";
  // The tween warning comes first because the third mover passes that limit before any sequence is
  // made.
  EXPECT_TRUE(capture.Lines()[0].Message.find("more than 2 tweens") != std::string::npos);
  Play(0.25);
  // The capacity is no hard limit: the tweens beyond it play to their end like the others.
  for (SceneObject* mover : movers) EXPECT_EQ(mover->LocalPosition().X, 1);
  EXPECT_EQ(TweenManager::Current().SequenceCount(), 0);
}

TEST_F(TweenFixture, MissingAccessorIsRefusedWithOneLine) {
  LogCapture capture;
  // An empty std::function stands for the missing getter. The call returns an inactive handle
  // instead of creating a tween that would fail on its first read.
  Tween tween = Tweens::To(dial, std::function<float()>{}, [](float) {}, 1, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Tweens: a tween needs both a getter and a setter"});
}

TEST(TweenManager, EachEngineHasItsOwnManagerAndHandlesOutliveIt) {
  Tween leftover;
  {
    Engine first;
    SceneObject& object = first.GetScene().CreateObject("object");
    // 10 s long and no frame is run, so the tween is still unfinished when its engine is destroyed
    // at the end of the block.
    leftover = Tweens::LocalMoveX(object, 1, 10);
    EXPECT_EQ(TweenManager::Current().TweenCount(), 1);
  }
  EXPECT_FALSE(leftover.IsActive());
  Engine second;
  EXPECT_EQ(TweenManager::Current().TweenCount(), 0);
  // By now another manager is current. The old handle must recognise that its tween is gone and
  // leave the new manager alone.
  leftover.Kill(true);
}
