// Keeps a rectangle no taller than its parent leaves room for: the height it is given (by
// its builder, or later by whatever sizes it to its content) where the parent is tall
// enough, the parent's height less a margin where it is not (a dialog on a phone held
// sideways). What is laid out inside against its edges shrinks with it.
#pragma once

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class FitToParentHeight : public Component {
 public:
  float Margin = 0;

  // The height the rectangle would have with room enough.
  float WantedHeight() const { return wanted; }

  void LateUpdate() override {
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    const float current = rect->SizeDelta().Y;
    // A height other than the one this set last was set by someone else: it is the new wish.
    if (current != applied) wanted = current;
    const float room = rect->ParentRect().Height - 2 * Margin;
    const float height = room > 0 ? std::min(wanted, room) : wanted;
    if (height != current) rect->SetSizeDelta({rect->SizeDelta().X, height});
    applied = height;
  }

 private:
  float wanted = 0;
  float applied = -1;
};

}  // namespace engine
