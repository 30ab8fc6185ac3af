/*
 * Walks the object tree from the roots down, setting each object's rectangle before those below
 * it, because ParentRectOf reads what the level above has just received. Root canvases take theirs
 * from the screen, and the other rectangles adopt their parent's.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void LayoutNode(SceneObject& object, const Screen& screen);

void LayoutChildren(SceneObject& object, const Screen& screen) {
  for (int i = 0; i < object.ChildCount(); ++i) LayoutNode(object.GetChild(i), screen);
}

void LayoutNode(SceneObject& object, const Screen& screen) {
  // A destroyed object ends the descent, so nothing below it is laid out either.
  if (object.IsDestroyed()) return;
  if (auto* rect = object.GetComponent<RectTransform>()) {
    auto* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) {
      canvas->PlaceOnScreen(screen);
    } else {
      rect->AdoptParentRect(UiLayout::ParentRectOf(object));
    }
    // Runs once the container's own rectangle is settled and before the descent, so that
    // grandchildren are laid out against the arranged children.
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->IsEnabled()) group->ArrangeChildren();
  }
  // Objects without a rectangle are descended through too, so UI below a plain grouping object is
  // still reached.
  LayoutChildren(object, screen);
}

}  // namespace

void UiLayout::LayoutScene(Scene& scene, const Screen& screen) {
  for (int i = 0; i < scene.RootCount(); ++i) LayoutNode(scene.GetRoot(i), screen);
}

void UiLayout::LayoutSubtree(SceneObject& object) {
  static const Screen fallback;
  LayoutSubtree(object, Engine::HasCurrent() ? Engine::Current().GetScreen() : fallback);
}

void UiLayout::LayoutSubtree(SceneObject& object, const Screen& screen) { LayoutNode(object, screen); }

Rect UiLayout::ParentRectOf(const SceneObject& object) {
  const SceneObject* parent = object.GetParent();
  if (!parent) return {};
  if (const auto* rect = parent->GetComponent<RectTransform>()) return rect->LocalRect();
  // The nearest rectangle above, carried over into the parent's space through the world.
  for (const SceneObject* at = parent->GetParent(); at; at = at->GetParent()) {
    const auto* above = at->GetComponent<RectTransform>();
    if (!above) continue;
    return WorldRectInSpace(above->WorldRect(), parent);
  }
  return {};
}

// Subtracts the space's position and divides by its scale: with origin 50 and scale 2, a span from
// 100 to 300 becomes 25 to 125.
Rect UiLayout::WorldRectInSpace(const Rect& world, const SceneObject* space) {
  if (!space) return world;
  Vector3 origin = space->Position();
  Vector3 scale = space->LossyScale();
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  float x0 = divide(world.X - origin.X, scale.X);
  float x1 = divide(world.XMax() - origin.X, scale.X);
  float y0 = divide(world.Y - origin.Y, scale.Y);
  float y1 = divide(world.YMax() - origin.Y, scale.Y);
  // A negative scale swaps the edges: scale -2 turns that span into -25 and -125, so the smaller
  // becomes the start and the width stays 100.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void UiLayout::AdoptParentRectOf(RectTransform& rect) { rect.AdoptParentRect(ParentRectOf(rect.GetSceneObject())); }

}  // namespace engine
