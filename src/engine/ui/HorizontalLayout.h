// A row: children from the left to the right. Across (StretchChildrenAcross) means the
// height; FitToContent makes the container as wide as its children.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayout : public LayoutGroup {
 public:
  HorizontalLayout() : LayoutGroup(LayoutAxis::Horizontal) {}
};

}  // namespace engine
