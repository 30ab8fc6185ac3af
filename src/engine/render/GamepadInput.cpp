/*
 * Turns SDL controller events into calls on Input, keeping each opened pad and its last stick
 * position in a map. SDL's controller support must have started in the constructor, or HandleEvent
 * turns down every event. An added event opens a pad and a removed event closes it, and button and
 * axis events are queued on the Input. The pads share one stick on the Input side, so lastMoved
 * remembers whose position was queued last.
 */
#include "engine/render/GamepadInput.h"

#include <SDL.h>

#include <optional>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Buttons outside this list give nullopt, and HandleEvent then queues nothing for them.
std::optional<PadButton> TranslateButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

GamepadInput::GamepadInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: no game controllers: ") + SDL_GetError());
    return;
  }
  // Set only on success, so that the destructor gives back just what was started.
  started = true;
}

GamepadInput::~GamepadInput() {
  // Pads are closed while the subsystem they belong to is still running.
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.Controller);
  pads.clear();
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::HandleEvent(const SDL_Event& event, Input& input) {
  if (!started) return false;
  switch (event.type) {
    // In this event `which` is a device index, while in the removal and axis events it is an
    // instance id, so the id is asked for before the pad is stored.
    case SDL_CONTROLLERDEVICEADDED: {
      // A pad plugged in, or one that was in when the game started.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) {
        Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
        return true;
      }
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (pads.count(id) > 0) {
        // Already open (reported twice): SDL counts the opens, so this one is given back.
        SDL_GameControllerClose(controller);
      } else {
        pads[id] = {controller, {}};
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("Input: game controller plugged in: ") + (name ? name : "no name"));
      }
      input.QueuePadsConnected(Connected());
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // A pad that could not be opened is not in the map, and then there is nothing to close.
      auto found = pads.find(event.cdevice.which);
      if (found != pads.end()) {
        SDL_GameControllerClose(found->second.Controller);
        pads.erase(found);
        Log::Info("Input: game controller pulled out");
      }
      // The stick of the pad that went lets go.
      if (lastMoved == event.cdevice.which) input.QueuePadStick({});
      input.QueuePadsConnected(Connected());
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (std::optional<PadButton> button = TranslateButton(event.cbutton.button)) {
        input.QueuePadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    // One event carries one axis, so the other comes from the stored stick: X at 16384 queues
    // about (0.5, 0), then Y at -32767 queues about (0.5, 1).
    case SDL_CONTROLLERAXISMOTION: {
      auto found = pads.find(event.caxis.which);
      if (found == pads.end()) return true;
      // SDL's axes run from -32768 to 32767 with y growing downwards; ours have y up.
      const float value = static_cast<float>(event.caxis.value) / 32767.0f;
      Vector2& stick = found->second.Stick;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.X = value;
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.Y = -value;
      } else {
        // Triggers and the right stick count as handled but leave lastMoved alone, so they cannot
        // claim the stick.
        return true;
      }
      lastMoved = event.caxis.which;
      input.QueuePadStick(stick);
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
