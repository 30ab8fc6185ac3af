// The order in which canvases and their elements are drawn and hit, shared by the renderer
// and the event system so that what is drawn on top is what the pointer hits first.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class Scene;
class SceneObject;

class UiTraversal {
 public:
  // Root canvases in drawing order: ascending sort order, creation order among equals.
  static std::vector<Canvas*> RootCanvasesInDrawOrder(const Scene& scene);
  // The same into a list the caller keeps, which keeps its room from frame to frame.
  static void RootCanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& roots);
  // False when a disabled canvas on the object hides it and everything below.
  static bool CanvasesAllowDrawing(const SceneObject& object);
};

}  // namespace engine
