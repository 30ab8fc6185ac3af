/*
 * Drives the social SDK starter through its start-up paths and its pausing of the game, using an
 * SDK object that records calls and can be told how to answer. Waking the component asks
 * IsInitialized and then calls either ActivateApp or Init; the answer to Init arrives in the next
 * frame, where IsInitialized is asked again before activating or logging a failure. The SDK's
 * state and outcome must therefore be set before AddStarter. Later tests follow the hide and show
 * callbacks into the engine's TimeScale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/SocialSdk.h"
#include "game/services/SocialSdkInit.h"

using engine::Engine;
using engine::EngineOptions;
using engine::LogCapture;
using engine::LogLevel;
using engine::RunsInEditor;
using engine::SdkCallNames;
using engine::SocialSdk;
using game::SocialSdkInit;

namespace {

using Names = std::vector<std::string>;

// Compared with the whole logged message, so any change of wording in the component makes the
// count of failure lines zero.
const char* const FailureLine = "Failed to initialize the social SDK";

std::unique_ptr<Engine> MakeEngine(RunsInEditor editor) {
  EngineOptions options;
  options.Editor = editor;
  return std::make_unique<Engine>(std::move(options));
}

// Creates the component the way a scene file would: its SDK is set before it wakes up.
SocialSdkInit& AddStarter(Engine& engine, std::shared_ptr<SocialSdk> sdk) {
  engine::Scene& scene = engine.GetScene();
  scene.BeginBuild();
  SocialSdkInit& starter = scene.CreateObject("Services").AddComponent<SocialSdkInit>(engine);
  starter.Sdk = std::move(sdk);
  scene.EndBuild();
  return starter;
}

// One start-up situation and what it must leave behind. Both name lists are cumulative from the
// creation of the SDK object, so AfterFirstFrame repeats the calls of AfterCreation.
struct SocialStartCase {
  const char* Why;
  RunsInEditor Editor;
  bool AlreadyInitialized;
  SocialSdk::InitOutcome Outcome;
  Names AfterCreation;
  Names AfterFirstFrame;
  int Activations;
  int FailureLines;
};

TEST(SocialSdkInitTest, StartUpOrders) {
  LogCapture capture;
  using Outcome = SocialSdk::InitOutcome;
  const SocialStartCase cases[] = {
      {"the editor leaves the SDK alone, not even asking whether it runs", RunsInEditor::Yes, false,
       Outcome::Succeeds, {}, {}, 0, 0},
      {"the editor leaves an SDK that already runs alone too", RunsInEditor::Yes, true, Outcome::Succeeds, {}, {}, 0, 0},
      {"an SDK that already runs gets the activation at once and no second start", RunsInEditor::No, true,
       Outcome::Succeeds, {"IsInitialized", "ActivateApp"}, {"IsInitialized", "ActivateApp"}, 1, 0},
      {"a fresh SDK is started, and the activation waits for its answer", RunsInEditor::No, false, Outcome::Succeeds,
       {"IsInitialized", "Init"}, {"IsInitialized", "Init", "IsInitialized", "ActivateApp"}, 1, 0},
      {"a failed start gives one ordinary log line and no activation", RunsInEditor::No, false, Outcome::Fails,
       {"IsInitialized", "Init"}, {"IsInitialized", "Init", "IsInitialized"}, 0, 1},
  };
  for (const SocialStartCase& test : cases) {
    SCOPED_TRACE(test.Why);
    // Created anew for each case, so the line counts below cannot include lines from an earlier
    // case.
    LogCapture capture;
    auto engine = MakeEngine(test.Editor);
    auto sdk = std::make_shared<SocialSdk>();
    // Has to come before AddStarter: the component asks IsInitialized while it is being created,
    // not in the first frame.
    sdk->SetAlreadyInitialized(test.AlreadyInitialized);
    sdk->SetInitOutcome(test.Outcome);

    AddStarter(*engine, sdk);
    EXPECT_EQ(SdkCallNames(sdk->Calls()), test.AfterCreation);

    engine->RunFrame(0.016);
    EXPECT_EQ(SdkCallNames(sdk->Calls()), test.AfterFirstFrame);
    // Two more frames with an unchanged call list show that the answer to Init is handled once and
    // not polled for.
    engine->RunFrame(0.016);
    engine->RunFrame(0.016);
    EXPECT_EQ(SdkCallNames(sdk->Calls()), test.AfterFirstFrame) << "one start and one report per scene load";
    EXPECT_EQ(sdk->ActivationCount(), test.Activations);

    int failureLines = 0;
    for (const auto& line : capture.Lines()) {
      if (line.Message == FailureLine) {
        ++failureLines;
        EXPECT_EQ(line.Level, LogLevel::Information) << "a failed SDK is no error of the game";
      }
    }
    EXPECT_EQ(failureLines, test.FailureLines);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  }
}

TEST(SocialSdkInitTest, TheSdkCoveringTheGameStopsScaledTimeUntilItIsShownAgain) {
  LogCapture capture;
  auto engine = MakeEngine(RunsInEditor::No);
  auto sdk = std::make_shared<SocialSdk>();
  AddStarter(*engine, sdk);
  // Lets the answer to Init arrive, so the start is complete before the SDK covers the game.
  engine->RunFrame(0.016);

  sdk->ShowOwnScreen();
  // Checked without a frame in between: the scale changes during ShowOwnScreen itself. The next
  // frame of 0.1 seconds then yields a DeltaTime of 0.1 * 0 = 0.
  EXPECT_EQ(engine->GetTime().TimeScale, 0.0f);
  engine->RunFrame(0.1);
  EXPECT_EQ(engine->GetTime().DeltaTime, 0.0f);

  sdk->HideOwnScreen();
  EXPECT_EQ(engine->GetTime().TimeScale, 1.0f);
  engine->RunFrame(0.1);
  EXPECT_FLOAT_EQ(engine->GetTime().DeltaTime, 0.1f);
}

TEST(SocialSdkInitTest, OnHideGameFalseThenTrueLeavesTheScaleAtOne) {
  LogCapture capture;
  auto engine = MakeEngine(RunsInEditor::No);
  auto sdk = std::make_shared<SocialSdk>();
  sdk->SetAlreadyInitialized(true);
  SocialSdkInit& starter = AddStarter(*engine, sdk);
  // A scale other than 1 shows that the old value is not remembered: hiding sets 0, and showing
  // sets 1 rather than going back to 0.5. The argument of OnHideGame is true when the game is
  // shown.
  engine->GetTime().TimeScale = 0.5f;
  starter.OnHideGame(false);
  EXPECT_EQ(engine->GetTime().TimeScale, 0.0f);
  starter.OnHideGame(true);
  EXPECT_EQ(engine->GetTime().TimeScale, 1.0f);
}

TEST(SocialSdkInitTest, AnAnswerAfterTheComponentIsGoneDoesNothing) {
  LogCapture capture;
  auto engine = MakeEngine(RunsInEditor::No);
  auto sdk = std::make_shared<SocialSdk>();
  SocialSdkInit& starter = AddStarter(*engine, sdk);
  // Init has been called by now but not yet answered. The expected list lacks the second
  // IsInitialized, which is how a handled answer would show.
  engine::Destroy(starter.GetSceneObject());
  engine->RunFrame(0.016);
  engine->RunFrame(0.016);
  EXPECT_EQ(SdkCallNames(sdk->Calls()), (Names{"IsInitialized", "Init"}));
  // The hide callback must be dead too, otherwise the scale would drop to 0 with no component left
  // to restore it.
  sdk->ShowOwnScreen();
  EXPECT_EQ(engine->GetTime().TimeScale, 1.0f);
  EXPECT_EQ(engine->GetScene().UncaughtErrorCount(), 0);
}

}  // namespace
