// A new player's first session without a mouse: the tutorial and the first purchases played
// with the keys alone, the focus ring doing what a finger would. The tutorial's hand and the
// ring show the same control at every step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../game/GameTestSupport.h"
#include "../game/scene/ScreenHarness.h"
#include "NoMousePlayer.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/economy/Economy.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"

namespace game::testing {
namespace {

// The keys: the arrows move, Enter presses.
class KeyboardPlayer : public NoMousePlayer {
 public:
  using NoMousePlayer::NoMousePlayer;
  void Move(engine::FocusMove move) override {
    switch (move) {
      case engine::FocusMove::Up: Key(engine::Key::Up); break;
      case engine::FocusMove::Down: Key(engine::Key::Down); break;
      case engine::FocusMove::Left: Key(engine::Key::Left); break;
      case engine::FocusMove::Right: Key(engine::Key::Right); break;
      case engine::FocusMove::Next: Key(engine::Key::Tab); break;
      case engine::FocusMove::Previous: Key(engine::Key::Tab, true); break;
    }
  }
  void Press() override { Key(engine::Key::Return); }

 private:
  void Key(engine::Key key, bool shift = false) {
    screen.Engine().GetInput().QueueKeyDown(key, false, shift);
    screen.Engine().GetInput().QueueKeyUp(key);
    screen.Frames(2);
  }
};

TEST(NoMousePlayer, PlaysTheTutorialAndTheFirstPurchasesWithTheKeysAlone) {
  if (!std::filesystem::is_directory(std::filesystem::path(engine::build::ContentDirectory) / "sheets")) {
    GTEST_SKIP() << "no shipped content";
  }
  engine::LogCapture capture;
  ScreenHarness screen;
  KeyboardPlayer player(screen);
  player.PlayFirstSession();
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::testing
