// The settings panel's save rows as a player uses them: the autosave interval steps through
// its choices and takes effect at once, and Export and Import run what the program handed
// in and say its line in the hint, or say that they are not available.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GameTestSupport.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Autosave.h"
#include "game/scene/GameScene.h"
#include "game/ui/GameUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/Toast.h"

namespace game {
namespace {

// The window's game: the main screen with the autosave on, and the hooks a test hands in.
class SavingScreen {
 public:
  explicit SavingScreen(SaveTransferHooks hooks) {
    engine::EngineOptions options;
    options.TimeSource = std::make_shared<engine::FakeClock>(testing::GameHarness::StartUtc);
    options.ContentDirectory = engine::build::ContentDirectory;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    GameSceneOptions scene;
    scene.Autosave = true;
    scene.SaveTransfer = std::move(hooks);
    game = BuildGameScene(*engineInstance, scene);
    engineInstance->RunFrame(1.0 / 60);
  }
  bool Press(const std::string& id) {
    return engine::UiSystem::Of(*engineInstance).PressButton(id) == engine::PressOutcome::Pressed;
  }
  GameUI& UI() { return *game->UI; }
  SettingsPanel& Panel() { return *engineInstance->GetScene().FindComponents<SettingsPanel>().front(); }
  Autosave& TheAutosave() { return *engineInstance->GetScene().FindComponents<Autosave>().front(); }
  engine::PreferenceStore& Store() { return engineInstance->GetPreferences(); }

 private:
  engine::LogCapture capture;
  std::unique_ptr<engine::Engine> engineInstance;
  engine::Ref<Game> game;
};

TEST(SaveRows, TheAutosaveIntervalStepsRoundItsChoicesAndAppliesAtOnce) {
  SavingScreen screen({});
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
  SettingsPanel& panel = screen.Panel();
  EXPECT_EQ(panel.ValueText("autosave"), "Every 30 s");
  const int expected[] = {60, 120, 300, 10, 30};
  for (int seconds : expected) {
    ASSERT_TRUE(screen.Press("Setting_autosave/Button"));
    EXPECT_EQ(screen.TheAutosave().IntervalSeconds(), seconds);
    EXPECT_EQ(screen.Store().GetInt(Autosave::IntervalKey), seconds) << "stored at once";
    EXPECT_EQ(panel.ValueText("autosave"), "Every " + std::to_string(seconds) + " s");
  }
}

TEST(SaveRows, ExportAndImportSayTheLineOfWhatTheyDid) {
  int exports = 0;
  SaveTransferHooks hooks;
  hooks.Export = [&exports] {
    ++exports;
    return std::string("Exported to a file");
  };
  {
    SavingScreen screen(hooks);
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
    ASSERT_TRUE(screen.Press("Setting_export/Button"));
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(screen.UI().Hint->ShownText(), "Exported to a file");
    ASSERT_TRUE(screen.Press("Setting_import/Button"));
    EXPECT_EQ(screen.UI().Hint->ShownText(), "Import is not available here") << "no hook for it";
  }
  SavingScreen without({});
  ASSERT_TRUE(without.Press("MainScreen/TopBar/SettingsButton"));
  ASSERT_TRUE(without.Press("Setting_export/Button"));
  EXPECT_EQ(without.UI().Hint->ShownText(), "Export is not available here");
}

}  // namespace
}  // namespace game
