// A new player's first session without a mouse: the tutorial and the first purchases played
// with the keys alone, and again with a game controller, the focus ring doing what a finger
// would. The tutorial's hand and the
// ring show the same control at every step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../game/GameTestSupport.h"
#include "../game/scene/ScreenHarness.h"
#include "../engine/render/VirtualPad.h"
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

// A game controller that SDL holds as a virtual joystick under its dummy video driver: the
// d-pad moves, A presses, each button down for one frame and up the next, every SDL event
// going through the pads the window would hand it to.
class ControllerPlayer : public NoMousePlayer {
 public:
  explicit ControllerPlayer(ScreenHarness& screen) : NoMousePlayer(screen) {
    Pump();
    EXPECT_EQ(screen.Engine().GetInput().PadsConnected(), 1);
  }
  void Move(engine::FocusMove move) override {
    switch (move) {
      case engine::FocusMove::Up: Tap(SDL_CONTROLLER_BUTTON_DPAD_UP); break;
      case engine::FocusMove::Down: Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN); break;
      case engine::FocusMove::Left: Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT); break;
      case engine::FocusMove::Right: Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); break;
      case engine::FocusMove::Next:
      case engine::FocusMove::Previous: FAIL() << "a controller has no Tab"; break;
    }
  }
  void Press() override { Tap(SDL_CONTROLLER_BUTTON_A); }
  void Tap(SDL_GameControllerButton button) {
    pad.SetButton(button, true);
    Pump();
    pad.SetButton(button, false);
    Pump();
  }

 private:
  void Pump() {
    engine::testing::VirtualPad::Pump(pads, screen.Engine().GetInput());
    screen.Frames(1);
  }
  engine::testing::DummyVideo video;
  engine::GamepadInput pads;
  engine::testing::VirtualPad pad;
};

bool HasShippedContent() {
  return std::filesystem::is_directory(std::filesystem::path(engine::build::ContentDirectory) / "sheets");
}

TEST(NoMousePlayer, PlaysTheTutorialAndTheFirstPurchasesWithAGameController) {
  if (!HasShippedContent()) GTEST_SKIP() << "no shipped content";
  engine::LogCapture capture;
  ScreenHarness screen;
  ControllerPlayer player(screen);
  player.PlayFirstSession();
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST(NoMousePlayer, PlaysTheTutorialAndTheFirstPurchasesWithTheKeysAlone) {
  if (!HasShippedContent()) GTEST_SKIP() << "no shipped content";
  engine::LogCapture capture;
  ScreenHarness screen;
  KeyboardPlayer player(screen);
  player.PlayFirstSession();
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::testing
