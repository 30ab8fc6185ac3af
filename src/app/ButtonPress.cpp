#include "app/ButtonPress.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

engine::SceneObject* FindByName(engine::SceneObject& at, const std::string& name, bool activeOnly) {
  for (int i = 0; i < at.ChildCount(); ++i) {
    engine::SceneObject& child = at.GetChild(i);
    if (child.IsDestroyed()) continue;
    if (child.Name == name && (!activeOnly || child.ActiveInHierarchy())) return &child;
    if (engine::SceneObject* found = FindByName(child, name, activeOnly)) return found;
  }
  return nullptr;
}

}  // namespace

engine::SceneObject* FindById(engine::Engine& engine, const std::string& id) {
  engine::Scene& scene = engine.GetScene();
  if (engine::SceneObject* byPath = scene.Find(id)) return byPath;
  if (engine::SceneObject* active = FindByName(scene.RootHolder(), id, true)) return active;
  return FindByName(scene.RootHolder(), id, false);
}

PressResult QueuePress(engine::Engine& engine, const std::string& id) {
  engine::SceneObject* object = FindById(engine, id);
  if (!object) return {false, "no button is named '" + id + "'"};
  if (!object->ActiveInHierarchy()) return {false, "'" + id + "' is hidden"};
  auto* rect = object->GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(*object);
  if (!rect || !canvas) return {false, "'" + id + "' is not on a canvas"};
  engine::Vector2 position = canvas->View().WorldToScreen(rect->WorldPointAt({0.5f, 0.5f}), engine.GetScreen());
  engine::EventSystem::QueueTap(engine.GetInput(), position);
  return {true, ""};
}

}  // namespace app
