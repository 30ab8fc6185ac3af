// A save made by a balance run, opened by the game with its screen: the bot bought "stick"
// and more without the tutorial, which must then end at once rather than hold back, for good,
// every generator it hides from a new player.

#include <gtest/gtest.h>

#include <string>

#include "../game/GameTestSupport.h"
#include "../game/scene/ScreenHarness.h"
#include "app/SimCommand.h"
#include "engine/BuildConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/world/Generator.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"

namespace game {
namespace {

using testing::ScreenHarness;
using testing::TemporaryFolder;

// Starts the game with its screen on the store of a data folder.
std::unique_ptr<ScreenHarness> StartOn(const TemporaryFolder& folder, double utc) {
  auto opened = engine::SqlitePreferenceStore::Open(folder / "preferences.sqlite");
  EXPECT_TRUE(opened.Store) << opened.Error;
  return std::make_unique<ScreenHarness>(engine::build::ContentDirectory, std::move(opened.Store), utc);
}

TEST(TutorialAfterBalanceRun, TheGameOnASimSaveSkipsTheLessonAndOffersWhatItHid) {
  engine::LogCapture capture;
  TemporaryFolder folder;
  {
    app::SimSettings settings;
    settings.DataDirectory = folder.Path().string();
    app::Simulation run(settings);
    ASSERT_TRUE(run.Started()) << run.StartError();
    run.RunUntil(15 * 60);
    run.Finish();
  }

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start on the save" : "after a restart");
    // The run saved on a clock that starts now; the player comes back an hour after it ended.
    auto screen = StartOn(folder, engine::SystemClock().UtcSecondsNow() + 2 * 3600.0 + start);
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    ASSERT_TRUE(screen->GeneratorById("stick").PlayerOwns) << "the bot buys stick in its first quarter hour";
    const TutorialManager& tutorial = *screen->TheGame().TutorialManager;
    EXPECT_TRUE(tutorial.DoneTutorial);
    EXPECT_EQ(screen->Engine().GetPreferences().GetInt(TutorialManager::FinishedTutorialKey, -1), 1);
    screen->Frames(2);
    // The welcome-back dialog of the time away comes first.
    screen->Press("IdleProgressDialog/Panel/ContinueButton");
    screen->Frames(30);

    // Every tab with something left to buy offers what the tutorial held back from a new player.
    int hiddenOffered = 0;
    for (const auto& [name, tab] : screen->UI().Tabs) {
      if (!GameUI::IsUnlocked(*tab)) continue;
      screen->UI().SwitchToTab(name);
      screen->Frames(30);
      if (!screen->Press("Page_" + name + "/AddGeneratorButton")) continue;
      for (const auto& entry : screen->UI().AddGeneratorModal->Entries) {
        if (entry && entry->Generator && entry->Generator->Base.HiddenInTutorial) ++hiddenOffered;
      }
      ASSERT_TRUE(screen->Press("AddGeneratorDialog/Panel/CloseButton"));
    }
    EXPECT_GT(hiddenOffered, 0);
    screen->Engine().SendPause(true);
  }
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(capture.Messages(engine::LogLevel::Error));
}

}  // namespace
}  // namespace game
