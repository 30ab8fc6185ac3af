// The layout pass of the UI toolkit: root canvases cover the screen, every rectangle is
// placed against its parent's rectangle, layout groups place their children. The pass
// keeps nothing between runs and gives the same result when it runs twice, so it can run
// every frame and again whenever something needs an up-to-date layout at once.
#pragma once

#include "engine/scene/Math.h"

namespace engine {

class RectTransform;
class Scene;
class SceneObject;
struct Screen;

class UiLayout {
 public:
  // Lays out every UI element of the scene for the given screen.
  static void LayoutScene(Scene& scene, const Screen& screen);
  // Lays out one object and everything below it against its parent's current rectangle.
  static void LayoutSubtree(SceneObject& object);
  static void LayoutSubtree(SceneObject& object, const Screen& screen);

  // The rectangle that an object's own rectangle is laid out against, in the space of the
  // object's parent. A parent without a rectangle passes on the nearest rectangle above it;
  // with none at all, it is an empty rectangle at the parent's origin.
  static Rect ParentRectOf(const SceneObject& object);
  static void AdoptParentRectOf(RectTransform& rect);

  // A rectangle in world space carried into the space of `space`'s children; without a
  // space it stays in the world. An axis scaled to zero maps onto 0.
  static Rect WorldRectInSpace(const Rect& world, const SceneObject* space);
};

}  // namespace engine
