/*
 * Plays tween sequences frame by frame on a real Engine and compares object values at chosen
 * moments. Append puts a step at the end of the timeline, Join starts one together with the step
 * before it, Insert places one at a given time, and loops replay the whole. The tests build a
 * sequence, advance it with Play or RunFrame, and then read positions, callback counts and the
 * TweenManager's counts. Later tests cover killing, destroyed targets, nesting and refused calls.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// One sixteenth is exact in binary, so summed frames land exactly on the step ends used below.
constexpr double Frame = 0.0625;

// The references are bound from engine, so engine has to stay the first member. A new Engine for
// each test also gives it a TweenManager without leftovers.
struct SequenceFixture : ::testing::Test {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject& object = scene.CreateObject("object");

  void Play(double seconds, double frame = Frame) {
    // The small slack stops a rounding error in the sum from adding a frame. A span that isn't a
    // whole number of frames is rounded up.
    for (double done = 0; done < seconds - 1e-9; done += frame) engine.RunFrame(frame);
  }
};

}  // namespace

TEST_F(SequenceFixture, LeadingWaitIsPartOfEveryEndlessLoop) {
  // The alert marker's wiggle: a still wait of 4 s, then a 0.5 s punch, over and over.
  const Vector3 rest{0, 20, 0};
  object.SetLocalPosition(rest);
  Sequence wiggle = Tweens::NewSequence();
  // The wait goes in front of the punch already appended and moves it to 4 s, so one loop lasts 4
  // + 0.5 = 4.5 s.
  wiggle.Append(Tweens::PunchPosition(object, {0, 15, 0}, 0.5f, 10, 1)).PrependInterval(4).SetLoops(-1);
  EXPECT_FLOAT_EQ(wiggle.Duration(), 4.5f);

  const double frame = 1.0 / 32;
  std::vector<int> movingFramesPerLoop(3, 0);
  // At 32 frames a second a loop is 144 frames, so three loops are 432.
  for (int i = 1; i <= static_cast<int>(3 * 4.5 / frame); ++i) {
    engine.RunFrame(frame);
    const double now = i * frame;
    // The last frame is at exactly 13.5 s, and 13.5 / 4.5 = 3 would index past the vector; it is
    // counted in the last loop instead.
    const int loop = std::min(static_cast<int>(now / 4.5), 2);
    const double inLoop = now - loop * 4.5;
    if (object.LocalPosition() == rest) continue;
    EXPECT_GT(inLoop, 4.0) << "moved during the wait, at " << now << " s";
    ++movingFramesPerLoop[loop];
  }
  // A punch covers 16 frames. Asking for more than 8 leaves room for the last one and for any
  // where the swing passes through rest.
  for (int loop = 0; loop < 3; ++loop) EXPECT_GT(movingFramesPerLoop[loop], 8) << "loop " << loop;
  EXPECT_EQ(object.LocalPosition(), rest);
  EXPECT_TRUE(wiggle.IsActive());
}

TEST_F(SequenceFixture, AppendJoinAndInsertLayOutTheTimeline) {
  // The shape of the money spray: spring out while growing, then fly with a late fade.
  struct Sprite : Component {
    Color Tint = Color::White();
  };
  Sprite& sprite = object.AddComponent<Sprite>();
  object.SetLocalScale({0, 0, 0});
  int completions = 0;
  const float springTime = 0.25f;
  const float flightTime = 1;
  Sequence spray = Tweens::NewSequence();
  // The timeline: move and scale run from 0 to 0.25 s, the flight on x and y from 0.25 to 1.25 s,
  // and the fade from 0.25 + 0.5 = 0.75 s to 1.25 s. The inserted fade ends with the flight, so it
  // doesn't lengthen the sequence.
  spray.Append(Tweens::Move(object, {1, 1, 0}, springTime).SetEase(Ease::Linear))
      .Join(Tweens::Scale(object, 2, springTime).SetEase(Ease::OutBack))
      .Append(Tweens::LocalMoveX(object, 5, flightTime).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveY(object, -3, flightTime).SetEase(Ease::InQuad))
      .Insert(springTime + flightTime * 0.5f,
              Tweens::To(sprite, [&] { return sprite.Tint; }, [&](Color c) { sprite.Tint = c; },
                         Color::White().WithAlpha(0), flightTime * 0.5f)
                  .SetEase(Ease::Linear))
      .OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(spray.Duration(), springTime + flightTime);

  Play(0.125);
  EXPECT_FLOAT_EQ(object.Position().X, 0.5f);
  Play(0.125);
  EXPECT_EQ(object.Position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(object.LocalScale(), (Vector3{2, 2, 2}));
  Play(0.5);
  // Now at 0.75 s, half way through the flight. Its steps start from (1, 1), where the spring
  // ended, not from the position when the sequence was built: x = 1 + 4 * 0.5 = 3 and y = 1 - 4 *
  // 0.25 = 0.
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 3);
  EXPECT_FLOAT_EQ(object.LocalPosition().Y, 0);  // in-quad: a quarter of the way at half time
  EXPECT_EQ(sprite.Tint.A, 1) << "the fade waits for the second half of the flight";
  Play(0.25);
  EXPECT_FLOAT_EQ(sprite.Tint.A, 0.5f);
  EXPECT_EQ(completions, 0);
  Play(0.25);
  EXPECT_EQ(object.LocalPosition(), (Vector3{5, -3, 0}));
  EXPECT_EQ(sprite.Tint.A, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(spray.IsActive());
  EXPECT_EQ(TweenManager::Current().TweenCount(), 0) << "the sequence's tweens end with it";
}

TEST_F(SequenceFixture, FiniteLoopsReplayFromTheStartAndCompleteOnce) {
  int sequenceCompletions = 0;
  int stepCompletions = 0;
  Sequence sequence = Tweens::NewSequence();
  // One loop is 1 s of motion and 0.5 s of wait, so two loops end at 3 s. The step's own callback
  // runs once per loop, the sequence's once at the very end.
  sequence.Append(Tweens::LocalMoveX(object, 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++stepCompletions; }))
      .AppendInterval(0.5f)
      .SetLoops(2)
      .OnComplete([&] { ++sequenceCompletions; });
  Play(1.25);
  EXPECT_EQ(object.LocalPosition().X, 4) << "holds the end through the trailing wait";
  Play(0.5);
  // At 1.75 s the second loop is 0.25 s old, so x = 4 * 0.25 = 1.
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 1) << "the second loop starts again from 0";
  Play(1.25);
  EXPECT_EQ(object.LocalPosition().X, 4);
  EXPECT_EQ(stepCompletions, 2);
  EXPECT_EQ(sequenceCompletions, 1);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceFixture, OneLongFrameCrossesSeveralLoopsInOrder) {
  // Each loop's step completes before the next loop rewinds it.
  std::vector<float> seenAtCompletion;
  // The handle isn't kept; the manager goes on playing the sequence without it.
  Tweens::NewSequence()
      .Append(Tweens::LocalMoveX(object, 1, 0.0625f).SetEase(Ease::Linear).OnComplete([&] {
        seenAtCompletion.push_back(object.LocalPosition().X);
      }))
      .SetLoops(-1);
  // 0.3 / 0.0625 = 4.8, so this one frame finishes four loops and stops inside the fifth. The end
  // value must be written before the callback reads it, or it would not see 1 four times.
  engine.RunFrame(0.3);
  EXPECT_EQ(seenAtCompletion, (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(SequenceFixture, KillLeavesValuesAndCompleteFinishesEveryStep) {
  SceneObject& other = scene.CreateObject("other");
  Sequence first = Tweens::NewSequence();
  first.Append(Tweens::LocalMoveX(object, 2, 1).SetEase(Ease::Linear)).Append(Tweens::Scale(object, 3, 1));
  bool completed = false;
  Sequence second = Tweens::NewSequence();
  second.Append(Tweens::LocalMoveX(other, 2, 1)).Append(Tweens::Scale(other, 3, 1)).SetLoops(-1).OnComplete([&] {
    completed = true;
  });
  Play(0.5);

  first.Kill();
  // Complete works even on an endless sequence: it sets the end of both steps, including the one
  // not yet begun, runs OnComplete and ends it.
  second.Complete();
  Play(1);
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 1);
  // The scale step was due at 1 s and the kill came at 0.5 s, so the scale was never touched.
  EXPECT_EQ(object.LocalScale(), Vector3::One());
  EXPECT_EQ(other.LocalPosition().X, 2);
  EXPECT_EQ(other.LocalScale(), (Vector3{3, 3, 3}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(TweenManager::Current().TweenCount(), 0);
  EXPECT_EQ(TweenManager::Current().SequenceCount(), 0);
}

TEST_F(SequenceFixture, KillByTargetStopsAStepWhileTheSequenceGoesOn) {
  SceneObject& other = scene.CreateObject("other");
  bool completed = false;
  Tweens::NewSequence()
      .Append(Tweens::LocalMoveX(object, 2, 1).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveX(other, 2, 1).SetEase(Ease::Linear))
      .OnComplete([&] { completed = true; });
  Play(0.5);
  // Returns how many tweens were stopped. The killed step stays at half way, x = 1, while the
  // joined one and the sequence run to their end.
  EXPECT_EQ(Tweens::Kill(object), 1);
  Play(0.5);
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 1);
  EXPECT_EQ(other.LocalPosition().X, 2);
  EXPECT_TRUE(completed);
}

TEST_F(SequenceFixture, DestroyedTargetOfAStepIsLeftAlone) {
  SceneObject& doomed = scene.CreateObject("doomed");
  bool completed = false;
  Tweens::NewSequence()
      .Append(Tweens::LocalMoveX(doomed, 2, 1))
      .Join(Tweens::LocalMoveX(object, 2, 1))
      .OnComplete([&] { completed = true; });
  Play(0.25);
  Destroy(doomed);
  Play(1);
  EXPECT_EQ(object.LocalPosition().X, 2);
  // A step that lost its target must not hold up the sequence or its completion.
  EXPECT_TRUE(completed);
}

TEST_F(SequenceFixture, SequencesNest) {
  Sequence inner = Tweens::NewSequence();
  inner.Append(Tweens::LocalMoveX(object, 1, 0.25f).SetEase(Ease::Linear)).SetLoops(2);
  Sequence outer = Tweens::NewSequence();
  // The inner sequence counts with both its loops, 2 * 0.25 = 0.5 s, so the last step starts at
  // 0.25 + 0.5 = 0.75 s.
  outer.AppendInterval(0.25f).Append(inner).Append(Tweens::LocalMoveY(object, 1, 0.25f));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.75f + 0.25f);
  Play(0.375);
  // 0.375 - 0.25 = 0.125 s into the inner sequence, half of its first loop. At 0.625 s it is half
  // way through the second, hence the same value again.
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 0.5f);
  Play(0.25);
  EXPECT_FLOAT_EQ(object.LocalPosition().X, 0.5f) << "second loop of the inner sequence";
  Play(0.375);
  EXPECT_EQ(object.LocalPosition(), (Vector3{1, 1, 0}));
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceFixture, MisuseIsRefusedWithOneClearLine) {
  LogCapture capture;
  Sequence started = Tweens::NewSequence();
  started.AppendInterval(1);
  // One frame is enough to start the sequence, and from then on its timeline accepts no more
  // steps.
  Play(0.0625);
  started.Append(Tweens::LocalMoveX(object, 1, 1));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);

  Sequence first = Tweens::NewSequence();
  Tween shared = Tweens::LocalMoveY(object, 1, 1);
  first.Append(shared);
  Tweens::NewSequence().Append(shared);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2) << "a tween plays in one sequence only";

  // A sequence inside itself would have no finite length, so this is refused as well.
  first.Append(first);
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);

  // An endless step would hold the sequence forever: it plays once per loop instead.
  Sequence endless = Tweens::NewSequence();
  endless.Append(Tweens::Scale(object, 2, 0.25f).SetLoops(-1));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  // The endless step counts as a single pass of 0.25 s.
  EXPECT_FLOAT_EQ(endless.Duration(), 0.25f);
}

TEST_F(SequenceFixture, EmptyEndlessSequenceEndsInsteadOfSpinning) {
  bool completed = false;
  // With no length, a loop would use up none of the frame's time, so looping on could never finish
  // the frame. It completes at once instead.
  Tweens::NewSequence().SetLoops(-1).OnComplete([&] { completed = true; });
  Play(0.0625);
  EXPECT_TRUE(completed);
}
