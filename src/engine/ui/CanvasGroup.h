// A canvas group fades, disables or lets the pointer through everything below it. Groups
// nest: alphas multiply and any group that is not interactable or does not block the
// pointer wins, up to a group that ignores the groups above it.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  // False makes every button below look and act disabled.
  bool Interactable = true;
  // False lets pointer hits pass through the graphics below to whatever lies beneath.
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  // What the enabled groups at and above an object add up to.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);
};

}  // namespace engine
