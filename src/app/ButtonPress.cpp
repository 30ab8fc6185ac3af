/*
 * Turns a button's id into a tap: the id is resolved to a scene object, that object's centre to a
 * screen position, and the tap is queued on the engine's input. Each step depends on the one
 * before, and the first that fails supplies the reason handed back to the caller.
 */
#include "app/ButtonPress.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

}  // namespace

// The first object named like the path's first part (active ones first) that holds the
// rest of the path below it.
engine::SceneObject* FindByPathTail(engine::SceneObject& at, const std::string& first, const std::string& rest,
                                    bool activeOnly) {
  for (int i = 0; i < at.ChildCount(); ++i) {
    engine::SceneObject& child = at.GetChild(i);
    if (child.IsDestroyed()) continue;
    if (child.Name == first) {
      engine::SceneObject* found = rest.empty() ? &child : child.Find(rest);
      // A hidden match does not end an active-only search: the walk goes on below this child and
      // then to its siblings, so a visible namesake further on can still win.
      if (found && (!activeOnly || found->ActiveInHierarchy())) return found;
    }
    if (engine::SceneObject* found = FindByPathTail(child, first, rest, activeOnly)) return found;
  }
  return nullptr;
}

engine::SceneObject* FindById(engine::Engine& engine, const std::string& id) {
  engine::Scene& scene = engine.GetScene();
  if (engine::SceneObject* byPath = scene.Find(id)) return byPath;
  size_t slash = id.find('/');
  // For "Row_wood/Card/UpgradeButton" first is "Row_wood" and rest is "Card/UpgradeButton"; an id
  // without a slash is all first, and rest stays empty.
  std::string first = id.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : id.substr(slash + 1);
  if (engine::SceneObject* active = FindByPathTail(scene.RootHolder(), first, rest, true)) return active;
  return FindByPathTail(scene.RootHolder(), first, rest, false);
}

PressResult LocateOnScreen(engine::Engine& engine, const std::string& id, float& x, float& y) {
  engine::SceneObject* object = FindById(engine, id);
  if (!object) return {false, true, "no button is named '" + id + "'"};
  if (!object->ActiveInHierarchy()) return {false, false, "'" + id + "' is hidden"};
  auto* rect = object->GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(*object);
  if (!rect || !canvas) return {false, false, "'" + id + "' is not on a canvas"};
  engine::Vector2 position = canvas->View().WorldToScreen(rect->WorldPointAt({0.5f, 0.5f}), engine.GetScreen());
  x = position.X;
  y = position.Y;
  return {true, false, ""};
}

PressResult QueuePress(engine::Engine& engine, const std::string& id) {
  float x = 0;
  float y = 0;
  PressResult located = LocateOnScreen(engine, id, x, y);
  // Queued is already true once a spot was found; after a failure x and y are still 0 and must not
  // be tapped.
  if (located.Queued) engine::EventSystem::QueueTap(engine.GetInput(), {x, y});
  return located;
}

}  // namespace app
