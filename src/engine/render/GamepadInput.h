// Game controllers through SDL's game controller support: every pad plugged in, before the
// game starts or while it runs, is opened; its buttons and its left stick go to the engine's
// input; a pad pulled out is closed again. The input counts the pads, so the game can show
// the controller's buttons while one is in.
//
// The window hands it every SDL event; a test or a host without a window may do the same
// with the events it polls itself.
#pragma once

#include <map>

#include "engine/runtime/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GamepadInput {
 public:
  // Starts SDL's game controller part; without it (a build or a system with none) there are
  // no pads, and one warning line says so.
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  bool IsReady() const { return started; }
  int Connected() const { return static_cast<int>(pads.size()); }

  // Turns one SDL event into the input's pad events; false for an event of anything else.
  bool HandleEvent(const SDL_Event& event, Input& input);

 private:
  struct Pad {
    _SDL_GameController* Controller = nullptr;
    Vector2 Stick;
  };
  // By the joystick's instance id, which SDL's events name.
  std::map<int, Pad> pads;
  int lastMoved = -1;
  bool started = false;
};

}  // namespace engine
