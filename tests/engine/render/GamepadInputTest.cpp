/*
 * Drives GamepadInput with virtual pads and checks what reaches Input: the pad count, buttons and
 * the left stick. A test changes a VirtualPad, calls Pump and only then reads the input, since no
 * change is visible before that. Destroying the VirtualPad stands for pulling it out.
 */
#include "engine/render/GamepadInput.h"

#include <gtest/gtest.h>

#include "VirtualPad.h"

using namespace engine;
using engine::testing::DummyVideo;
using engine::testing::VirtualPad;

namespace {

// Members are built in this order and destroyed in reverse, so the video outlives the pads that
// were opened under it.
struct GamepadFixture : ::testing::Test {
  DummyVideo video;
  GamepadInput pads;
  Input input;

  // Events go in before the frame begins, so a button pressed just before this call already counts
  // as newly down afterwards.
  void Pump() {
    VirtualPad::Pump(pads, input);
    input.BeginFrame();
  }
};

}  // namespace

TEST_F(GamepadFixture, APadPluggedInAndPulledOutWhilePlayingIsCounted) {
  ASSERT_TRUE(pads.IsReady());
  Pump();
  EXPECT_EQ(input.PadsConnected(), 0);
  {
    // The inner scope is the time the pad is plugged in; its end removes the pad, and the Pump
    // after it lets the count drop.
    VirtualPad pad;
    Pump();
    EXPECT_EQ(pads.Connected(), 1);
    EXPECT_EQ(input.PadsConnected(), 1);
  }
  Pump();
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_EQ(input.PadsConnected(), 0);
}

TEST_F(GamepadFixture, ButtonsArriveByTheirPlaceOnThePad) {
  struct Case {
    SDL_GameControllerButton Sdl;
    PadButton Ours;
  };
  constexpr Case Buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
  };
  VirtualPad pad;
  Pump();
  // Each button is let go before the next is pressed, so one pad serves every row without
  // leftovers.
  for (const Case& test : Buttons) {
    pad.SetButton(test.Sdl, true);
    Pump();
    EXPECT_TRUE(input.GetPadButtonDown(test.Ours)) << static_cast<int>(test.Sdl);
    EXPECT_TRUE(input.GetPadButton(test.Ours));
    pad.SetButton(test.Sdl, false);
    Pump();
    EXPECT_FALSE(input.GetPadButton(test.Ours)) << "let go";
  }
}

TEST_F(GamepadFixture, TheLeftStickPointsWithYUpAndLetsGoWhenThePadIsPulledOut) {
  auto pad = std::make_unique<VirtualPad>();
  Pump();
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL axes run from -32768 to 32767 with Y growing downwards, so the lowest value must arrive as
  // +1.
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Pump();
  EXPECT_NEAR(input.PadStick().X, 1, 1e-3);
  EXPECT_NEAR(input.PadStick().Y, 1, 1e-3) << "pushed away from the player is up";
  // A button is held as well, and asserted as held, so the final check proves a release and not
  // just a button never pressed.
  pad->SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump();
  ASSERT_TRUE(input.GetPadButton(PadButton::DpadDown));
  pad.reset();
  Pump();
  EXPECT_EQ(input.PadStick().X, 0);
  EXPECT_EQ(input.PadStick().Y, 0);
  EXPECT_FALSE(input.GetPadButton(PadButton::DpadDown)) << "nothing stays held on a pad that is gone";
}
