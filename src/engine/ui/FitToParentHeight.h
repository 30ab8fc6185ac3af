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
  // The height with room enough; 0 takes the rectangle's own. A height that something else
  // gives the rectangle later (sizing it to its content) becomes the new wish.
  float WantedHeight = 0;
  float Margin = 0;

  void LateUpdate() override {
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    const float current = rect->SizeDelta().Y;
    if (WantedHeight <= 0 || (applied >= 0 && current != applied)) WantedHeight = current;
    const float room = rect->ParentRect().Height - 2 * Margin;
    const float height = room > 0 ? std::min(WantedHeight, room) : WantedHeight;
    if (height != current) rect->SetSizeDelta({rect->SizeDelta().X, height});
    applied = height;
  }

 private:
  float applied = -1;  // the height this set last
};

}  // namespace engine
