// Clips everything below this object to its rectangle, for drawing and for the pointer.
// Scroll views put one on their viewport.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
