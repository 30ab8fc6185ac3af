/*
 * Lists root canvases from back to front and tells whether an object's own canvases permit
 * drawing.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<Canvas*> UiTraversal::RootCanvasesInDrawOrder(const Scene& scene) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : scene.FindComponents<Canvas>()) {
    if (canvas->IsRootCanvas() && !canvas->IsDestroyed()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
  return roots;
}

bool UiTraversal::CanvasesAllowDrawing(const SceneObject& object) {
  // Ancestors are not consulted, so a caller must ask at each level; an object without a canvas
  // passes.
  for (const Canvas* canvas : object.GetComponents<Canvas>()) {
    if (!canvas->IsEnabled()) return false;
  }
  return true;
}

}  // namespace engine
