// A sprite in the world rather than on a canvas: drawn centred on its object's world
// position, Size world units large times the object's scale, tinted by Color. World sprites
// are drawn above every canvas, in creation order; the currency spray's icons are these.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/storage/Sprite.h"

namespace engine {

class WorldSprite : public Component {
 public:
  engine::Sprite Sprite;
  engine::Color Color = engine::Color::White();
  // World units before the object's scale.
  Vector2 Size{1, 1};
};

}  // namespace engine
