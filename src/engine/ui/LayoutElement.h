// Tells the layout group of the parent how to treat this element: leave it out, or give it
// a preferred width or height instead of its own rectangle's size.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool IgnoreLayout = false;
  // Negative means "not set": the element's own size counts.
  float PreferredWidth = -1;
  float PreferredHeight = -1;
};

}  // namespace engine
