// A graphic that draws nothing and adds nothing to the toolkit's base graphic: an invisible
// area that still catches the pointer, for hit areas larger than what they show.
#pragma once

#include "engine/ui/Graphic.h"

namespace game {

class EmptyImage : public engine::Graphic {
 public:
  EmptyImage() = default;
};

}  // namespace game
