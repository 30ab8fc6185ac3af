/*
 * Runs the attribution starter in a bare engine and then in the whole game, judging it by the
 * calls the SDK object records. AddStarter hands over the SDK during a scene build, the first
 * RunFrame sets off the three calls, and a second frame must add none. The last test works on the
 * shared SDK objects, so it compares call counts before and after instead of whole lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AttributionSdk.h"
#include "engine/services/SocialSdk.h"
#include "game/services/AttributionInit.h"

#include "../GameTestSupport.h"

using engine::Engine;
using engine::EngineOptions;
using engine::LogCapture;
using engine::RunsInEditor;
using engine::SdkCall;
using game::AttributionInit;

namespace {

std::unique_ptr<Engine> MakeEngine(RunsInEditor editor) {
  EngineOptions options;
  options.Editor = editor;
  return std::make_unique<Engine>(std::move(options));
}

// Creates the component the way a scene file would: its SDK is set before it wakes up.
AttributionInit& AddStarter(Engine& engine, std::shared_ptr<engine::AttributionSdk> sdk) {
  engine::Scene& scene = engine.GetScene();
  // The component must not wake between being added and getting its Sdk. The open build holds that
  // off until EndBuild.
  scene.BeginBuild();
  AttributionInit& starter = scene.CreateObject("Services").AddComponent<AttributionInit>();
  starter.Sdk = std::move(sdk);
  scene.EndBuild();
  return starter;
}

TEST(AttributionInitTest, MakesItsThreeCallsOnTheFirstFrameInAndOutOfTheEditor) {
  for (RunsInEditor editor : {RunsInEditor::No, RunsInEditor::Yes}) {
    SCOPED_TRACE(editor == RunsInEditor::Yes ? "editor" : "player build");
    LogCapture capture;
    auto engine = MakeEngine(editor);
    auto sdk = std::make_shared<engine::AttributionSdk>();
    AddStarter(*engine, sdk);
    EXPECT_TRUE(sdk->Calls().empty()) << "nothing may happen before the first frame";

    engine->RunFrame(0.016);
    const std::string key = engine::build::AttributionDeveloperKey;
    // The comparison is by order as well as content: key and app id are set before Init, and Init
    // is handed the same key again.
    const std::vector<SdkCall> expected = {
        {"SetDeveloperKey", {key}},
        {"SetAppId", {engine::build::AppPackageIdentifier}},
        {"Init", {key, engine::AttributionSdk::CallbackObjectName}},
    };
    EXPECT_EQ(sdk->Calls(), expected);
    EXPECT_TRUE(sdk->IsStarted());

    engine->RunFrame(0.016);
    EXPECT_EQ(sdk->Calls().size(), 3u) << "the SDK is started once per scene load";
  }
}

TEST(AttributionInitTest, BuildSettingsAreFilledIn) {
  // An empty or unsubstituted value means the CMake cache variables did not reach the build.
  const std::string key = engine::build::AttributionDeveloperKey;
  const std::string package = engine::build::AppPackageIdentifier;
  EXPECT_FALSE(key.empty());
  // CMake fills in names written between @ signs, so an @ left in the value shows that the
  // replacement did not happen.
  EXPECT_EQ(key.find('@'), std::string::npos);
  EXPECT_NE(package.find('.'), std::string::npos) << "reverse-domain form expected: " << package;
  EXPECT_EQ(package.find('@'), std::string::npos);
}

}  // namespace

namespace game::testing {
namespace {

TEST(StartupServicesTest, TheGameSceneStartsBothSdksByThemselves) {
  engine::LogCapture capture;
  SmallWorldContent content;
  const auto& attribution = engine::AttributionSdk::Shared();
  const auto& social = engine::SocialSdk::Shared();
  // Both counts are taken before the harness exists, because building it already starts the social
  // SDK, and the shared objects may hold calls from earlier tests.
  const size_t attributionCallsBefore = attribution->Calls().size();
  const size_t socialCallsBefore = social->Calls().size();

  GameHarness game(content.Path());
  EXPECT_GT(social->Calls().size(), socialCallsBefore) << "the social SDK is started at creation";
  game.Frame(0.016);
  EXPECT_EQ(attribution->Calls().size(), attributionCallsBefore + 3) << "the attribution SDK starts on the first frame";
}

}  // namespace
}  // namespace game::testing
