// Pressing a button by its id, as a player's finger would: the press is a tap at the
// button's centre that the event system delivers at the start of the next frame, so a
// dialog in front of it, a hidden button or a greyed-out one behaves exactly as on screen.
#pragma once

#include <string>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

// The object an id names: a path of names from a root ("MainScreen/TopBar/MultiplierButton"),
// or the end of one ("Row_wood/Card/UpgradeButton", "MultiplierButton"): the first match
// that is active, else the first match at all, depth first.
engine::SceneObject* FindById(engine::Engine& engine, const std::string& id);

struct PressResult {
  bool Queued = false;
  bool UnknownId = false;  // nothing in the scene has that name: a mistake of the caller
  std::string Error;       // why it could not be pressed
};

// Where a tap on the object named by id lands: its centre in screen pixels (origin at the
// lower-left corner). The result says why there is none, as QueuePress does.
PressResult LocateOnScreen(engine::Engine& engine, const std::string& id, float& x, float& y);

// Queues a tap on the object named by id. Run layout first (the next frame does it again).
PressResult QueuePress(engine::Engine& engine, const std::string& id);

}  // namespace app
