/*
 * Checks how the social SDK starts, answers and reports activation. Init queues its answer on the
 * running Engine, and RunFrame delivers it, so the tests step frames by hand and compare the state
 * before and after. The rest covers what interrupts that path: a failed start, a second Init, and
 * an engine or SDK destroyed before the frame runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/SocialSdk.h"

using namespace engine;

namespace {

TEST(SocialSdkTest, InitAnswersOnTheNextFrameAfterTheUpdates) {
  LogCapture capture;
  Engine engine;
  SocialSdk sdk;
  int answers = 0;
  bool initializedWhenAnswered = false;
  sdk.Init(
      [&] {
        ++answers;
        initializedWhenAnswered = sdk.IsInitialized();
      },
      nullptr);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(sdk.HasPendingInitCallback());
  engine.RunFrame(0.016);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(initializedWhenAnswered);
  EXPECT_FALSE(sdk.HasPendingInitCallback());
  // A further frame shows that the answer was taken off the queue when it was given.
  engine.RunFrame(0.016);
  EXPECT_EQ(answers, 1);
}

TEST(SocialSdkTest, AFailedInitAnswersButStaysUninitialised) {
  LogCapture capture;
  Engine engine;
  SocialSdk sdk;
  sdk.SetInitOutcome(SocialSdk::InitOutcome::Fails);
  int answers = 0;
  sdk.Init([&] { ++answers; }, nullptr);
  engine.RunFrame(0.016);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(sdk.IsInitialized());
}

TEST(SocialSdkTest, ActivationBeforeInitialisationIsDroppedWithAWarning) {
  LogCapture capture;
  SocialSdk sdk;
  sdk.ActivateApp();
  EXPECT_EQ(sdk.ActivationCount(), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  sdk.SetAlreadyInitialized(true);
  sdk.ActivateApp();
  EXPECT_EQ(sdk.ActivationCount(), 1);
  // The dropped call is recorded as well, so the list holds two names while ActivationCount is 1.
  EXPECT_EQ(SdkCallNames(sdk.Calls()), (std::vector<std::string>{"ActivateApp", "ActivateApp"}));
}

TEST(SocialSdkTest, ASecondInitWhileTheFirstIsUnderWayIsRefused) {
  LogCapture capture;
  Engine engine;
  SocialSdk sdk;
  int answers = 0;
  sdk.Init([&] { ++answers; }, nullptr);
  // The second callback adds 10 rather than 1, so a total of 1 proves which of the two callbacks
  // ran.
  sdk.Init([&] { answers += 10; }, nullptr);
  engine.RunFrame(0.016);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(SocialSdkTest, AStartCutShortByTheEngineGoingAwayCanBeMadeAgain) {
  LogCapture capture;
  SocialSdk sdk;
  {
    // This engine is gone before it runs a frame, so the answer is lost. The SDK must not go on
    // counting that start as under way, or the Init below would be refused with a warning.
    Engine first;
    sdk.Init([] {}, nullptr);
  }
  Engine second;
  int answers = 0;
  sdk.Init([&] { ++answers; }, nullptr);
  second.RunFrame(0.016);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(SocialSdkTest, ADestroyedSdkNeverAnswers) {
  LogCapture capture;
  Engine engine;
  int answers = 0;
  {
    // The engine outlives the SDK here, so the frame below runs with the start still unanswered.
    SocialSdk sdk;
    sdk.Init([&] { ++answers; }, nullptr);
  }
  engine.RunFrame(0.016);
  EXPECT_EQ(answers, 0);
}

TEST(SocialSdkTest, CoveringTheGameCallsTheHideCallbackFalseThenTrue) {
  LogCapture capture;
  SocialSdk sdk;
  std::vector<bool> shown;
  sdk.Init(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
  sdk.ShowOwnScreen();
  sdk.HideOwnScreen();
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(SocialSdkTest, EveryCallIsLogged) {
  LogCapture capture;
  Engine engine;
  SocialSdk sdk;
  // Both callbacks may be null; the start still finishes on the next frame.
  sdk.Init(nullptr, nullptr);
  engine.RunFrame(0.016);
  sdk.ActivateApp();
  EXPECT_TRUE(capture.Contains("Social SDK: initialising"));
  EXPECT_TRUE(capture.Contains("Social SDK: initialised"));
  EXPECT_TRUE(capture.Contains("Social SDK: app activation reported"));
}

}  // namespace
