// A column: children from the top down. Across (StretchChildrenAcross) means the width;
// FitToContent makes the container as tall as its children.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayout : public LayoutGroup {
 public:
  VerticalLayout() : LayoutGroup(LayoutAxis::Vertical) {}
};

}  // namespace engine
