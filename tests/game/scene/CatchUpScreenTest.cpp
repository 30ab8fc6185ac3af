// The screen during a catch-up that spans frames: the bar over everything, taps and keys
// that change nothing, and the welcome-back dialog in place of the bar once it is over. A
// picture of the bar is written for a person to look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/scene/MainScreen.h"
#include "game/support/NumberText.h"
#include "game/ui/CatchUpOverlay.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using testing::ScreenHarness;

// Six hours away from a game far along, caught up over six frames or so.
ScreenHarness ReturnAfterSixHours() {
  auto store = testing::StoreWithLevels({{"wood", 112}, {"stick", 64}, {"fiber", 48}, {"plank", 31}, {"rope", 25}});
  store->SetString("vimble_Amount", "987654321");
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 6 * 3600));
  return ScreenHarness(engine::build::ContentDirectory, std::move(store), testing::GameHarness::StartUtc,
                       CatchUpPacing{200'000, 0});
}

class CatchUpScreen : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(CatchUpScreen, TheBarStandsInFrontUntilTheWelcomeBack) {
  ScreenHarness screen = ReturnAfterSixHours();
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  const CatchUpOverlay* overlay =
      screen.Engine().GetScene().Find(MainScreen::CatchUpOverlayName)->GetComponent<CatchUpOverlay>();
  ASSERT_NE(overlay, nullptr);
  screen.Frames(1);
  ASSERT_TRUE(screen.TheGame().IsCatchingUp());
  EXPECT_TRUE(overlay->IsShown());
  EXPECT_GT(overlay->ShownProgress(), 0.0f);
  EXPECT_FALSE(screen.TheGame().IdleProgressModal->IsOpen());

  // A tap on an upgrade the player can afford lands on the shade; the keys wait too.
  const int level = screen.GeneratorById("wood").CurrentLevel();
  const int saves = screen.Game().Store().SaveCount();
  screen.Tap("Row_wood/Card/UpgradeButton");
  screen.Engine().GetInput().QueueKeyDown(engine::Key::S, true);
  screen.Engine().GetInput().QueueKeyUp(engine::Key::S);
  screen.Frames(1);
  EXPECT_EQ(screen.GeneratorById("wood").CurrentLevel(), level);
  EXPECT_EQ(screen.Game().Store().SaveCount(), saves) << "Ctrl+S waits for the present";

  const float before = overlay->ShownProgress();
  screen.Shot("catch-up-bar", 540, 960);
  EXPECT_GE(overlay->ShownProgress(), before);

  for (int frame = 0; frame < 20 && screen.TheGame().IsCatchingUp(); ++frame) screen.Frames(1);
  ASSERT_FALSE(screen.TheGame().IsCatchingUp());
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_TRUE(screen.TheGame().IdleProgressModal->IsOpen());
  screen.Frames(30);
  screen.Shot("catch-up-done", 540, 960);

  ASSERT_TRUE(screen.Press("IdleProgressDialog/Panel/ContinueButton"));
  screen.Frames(30);
  screen.Tap("Row_wood/Card/UpgradeButton");
  EXPECT_EQ(screen.GeneratorById("wood").CurrentLevel(), level + 1) << "the same tap buys once the world is here";
}

// The rows behind the bar show what the crafters make, as they do once the catch-up is
// over, not "0/s".
TEST_F(CatchUpScreen, RowsBehindTheBarShowTheRatesTheCraftersMake) {
  ScreenHarness screen = ReturnAfterSixHours();
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(1);
  ASSERT_TRUE(screen.TheGame().IsCatchingUp());
  std::vector<std::string> during;
  for (const auto& [id, row] : screen.UI().AllGenerators) during.push_back(row->Rate->Text);
  for (int frame = 0; frame < 20 && screen.TheGame().IsCatchingUp(); ++frame) screen.Frames(1);
  ASSERT_FALSE(screen.TheGame().IsCatchingUp());
  screen.Frames(2);
  std::vector<std::string> after;
  for (const auto& [id, row] : screen.UI().AllGenerators) after.push_back(row->Rate->Text);
  EXPECT_EQ(during, after);
  EXPECT_NE(screen.UI().AllGenerators.at("wood")->Rate->Text, "0/s");
}

}  // namespace
}  // namespace game
