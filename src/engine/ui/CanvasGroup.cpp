#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// Walks the enabled groups from the object upwards until a group that ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
  for (const SceneObject* at = &object; at; at = at->GetParent()) {
    // Most objects have no group; the remembered single look-up says so without listing.
    if (!at->GetComponent<CanvasGroup>()) continue;
    bool stop = false;
    at->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
      if (!group.IsEnabled()) return;
      visit(group);
      if (group.IgnoreParentGroups) stop = true;
    });
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.Alpha; });
  return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { interactable = interactable && group.Interactable; });
  return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.BlocksRaycasts; });
  return blocks;
}

}  // namespace engine
