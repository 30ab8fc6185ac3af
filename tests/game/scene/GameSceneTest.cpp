// The game scene: a started game from a content folder, and a start-up that fails cleanly.

#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "engine/runtime/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;
using testing::SmallWorldContent;
using testing::TemporaryFolder;

TEST(GameScene, BuildsAStartedGameWiredToItsSubsystems) {
  SmallWorldContent content;
  LogCapture capture;
  GameHarness harness(content.Path());
  Game& game = harness.TheGame();
  EXPECT_FALSE(game.StartupFailed()) << game.StartupError();
  EXPECT_EQ(Game::Instance.Get(), &game);
  ASSERT_TRUE(game.Configs);
  ASSERT_TRUE(game.Economy);
  ASSERT_TRUE(game.IdleProgressModal);
  ASSERT_TRUE(game.IdleProgressDetails);
  bool insideDialog = false;
  for (const engine::SceneObject* at = &game.IdleProgressDetails->GetSceneObject(); at; at = at->GetParent()) {
    insideDialog = insideDialog || at == &game.IdleProgressModal->GetSceneObject();
  }
  EXPECT_TRUE(insideDialog) << "the text line sits inside the dialog";
  EXPECT_FALSE(game.IdleProgressModal->IsOpen());
  EXPECT_EQ(game.Configs->Currencies.size(), 3u) << "the sheets were set before the game woke";
  EXPECT_EQ(game.GeneratorsList.size(), 3u);
  EXPECT_EQ(harness.TheEconomy().Get("vimble"), 10);
  EXPECT_EQ(harness.Engine().TargetFrameRate, 60);
  EXPECT_EQ(&game.GetSceneObject(), harness.Engine().GetScene().Find("Game"));
  EXPECT_TRUE(capture.Contains("Safe area: (x:0.00, y:0.00, width:540.00, height:960.00)"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// The saved state of a store file, as a comparable list.
std::vector<std::pair<std::string, engine::PreferenceStore::Value>> Contents(const std::string& file) {
  auto opened = engine::SqlitePreferenceStore::Open(file);
  std::vector<std::pair<std::string, engine::PreferenceStore::Value>> contents;
  for (const auto& [key, value] : opened.Store->Values()) contents.emplace_back(key, value);
  return contents;
}

TEST(GameScene, AFailedStartUpReportsOnceAndWritesNothing) {
  struct Case {
    bool WithSave;
    const char* Why;
  };
  testing::Sheets broken = testing::SmallWorld();
  broken.Generators += "plank,1,0,wood:1,,,,vimble:1,,,1.15,,wood,false,,\n";
  for (const Case& c : {Case{false, "a first launch"}, Case{true, "a player with a save"}}) {
    SmallWorldContent content(broken);
    TemporaryFolder data;
    const std::string file = data / "preferences.sqlite";
    if (c.WithSave) {
      SmallWorldContent good;
      LogCapture quiet;
      GameHarness earlier(good.Path(), engine::SqlitePreferenceStore::Open(file).Store);
      earlier.GeneratorById("wood").SetCurrentLevel(9);
      earlier.Frame(1);
      earlier.Engine().Quit();
    }
    const auto before = Contents(file);
    ASSERT_EQ(before.empty(), !c.WithSave);
    {
      LogCapture capture;
      GameHarness harness(content.Path(), engine::SqlitePreferenceStore::Open(file).Store,
                          GameHarness::StartUtc + 3600);
      Game& game = harness.TheGame();
      EXPECT_TRUE(game.StartupFailed()) << c.Why;
      EXPECT_EQ(game.StartupError(), "generators.csv line 6, column ProductionSpeed: \"0\" must be greater than 0");
      EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{game.StartupError()})
          << "one clear line, " << c.Why;
      harness.Frame(1);
      harness.Frame(1);
      harness.Engine().SendPause(true);
      harness.Engine().SendPause(false);
      harness.Engine().Quit();
      EXPECT_EQ(game.LastUpdateTime, 0) << "a failed game does not run";
      EXPECT_FALSE(game.DidNavigateAway);
    }
    EXPECT_EQ(Contents(file), before) << "nothing written, " << c.Why;
  }
}

TEST(GameScene, AContentFolderWithoutSheetsFailsOnTheFirst) {
  TemporaryFolder empty;
  LogCapture capture;
  GameHarness harness(empty.Path().string());
  EXPECT_TRUE(harness.TheGame().StartupFailed());
  EXPECT_EQ(harness.TheGame().StartupError(), "currencies.csv: the sheet is missing");
}

}  // namespace
}  // namespace game
