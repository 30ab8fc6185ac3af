#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<Canvas*> UiTraversal::RootCanvasesInDrawOrder(const Scene& scene) {
  std::vector<Canvas*> roots;
  RootCanvasesInDrawOrder(scene, roots);
  return roots;
}

void UiTraversal::RootCanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& roots) {
  roots.clear();
  scene.ForEachComponent<Canvas>([&](Canvas& canvas) {
    if (!canvas.IsRootCanvas()) return;
    // Sorted as they come in: a screen has a handful of root canvases, and an insertion
    // that passes only greater sort orders keeps creation order among equals, as a stable
    // sort would, without the buffer such a sort takes.
    auto at = roots.end();
    while (at != roots.begin() && (*std::prev(at))->SortOrder > canvas.SortOrder) --at;
    roots.insert(at, &canvas);
  });
}

bool UiTraversal::CanvasesAllowDrawing(const SceneObject& object) {
  bool allowed = true;
  object.ForEachComponent<Canvas>([&](const Canvas& canvas) { allowed = allowed && canvas.IsEnabled(); });
  return allowed;
}

}  // namespace engine
