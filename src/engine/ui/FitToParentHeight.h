// Keeps a rectangle no taller than its parent leaves room for: its wanted height where the
// parent is tall enough, the parent's height less a margin where it is not (a dialog on a
// phone held sideways). What is laid out inside against its edges shrinks with it.
#pragma once

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class FitToParentHeight : public Component {
 public:
  float WantedHeight = 0;
  float Margin = 0;

  void LateUpdate() override {
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect || WantedHeight <= 0) return;
    const float room = rect->ParentRect().Height - 2 * Margin;
    const float height = room > 0 ? std::min(WantedHeight, room) : WantedHeight;
    if (rect->SizeDelta().Y != height) rect->SetSizeDelta({rect->SizeDelta().X, height});
  }
};

}  // namespace engine
