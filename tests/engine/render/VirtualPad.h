// A game controller that exists only in SDL (a virtual joystick of the game controller kind),
// for tests that play with a pad: SDL's dummy video driver, the pad plugged in, its buttons
// and stick set as a hand would, and SDL's events polled into the game's pads.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/render/GamepadInput.h"
#include "engine/runtime/Input.h"

namespace engine::testing {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    instance = joystick ? SDL_JoystickInstanceID(joystick) : -1;
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
  void Unplug() {
    if (!joystick) return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    // Device indexes shift as pads come and go; the instance id stays.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == instance) SDL_JoystickDetachVirtual(device);
    }
  }

  // Hands every waiting SDL event to the pads, which queue them on the input.
  static void Pump(GamepadInput& pads, Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.HandleEvent(event, input);
  }

 private:
  SDL_JoystickID instance = -1;
  SDL_Joystick* joystick = nullptr;
};

// SDL's dummy video driver for the length of a test, as a machine with no display runs it.
class DummyVideo {
 public:
  DummyVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    EXPECT_TRUE(started) << SDL_GetError();
  }
  ~DummyVideo() {
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

 private:
  bool started = false;
};

}  // namespace engine::testing
