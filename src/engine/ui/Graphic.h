// The base of everything drawn on a canvas. A plain Graphic draws nothing but can still
// catch the pointer, which makes it an invisible hit area.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  engine::Color Color = engine::Color::White();
  // Whether the pointer can hit this graphic.
  bool RaycastTarget = true;
  // The colour a button's state puts on its target graphic; it multiplies Color when drawn,
  // so game code and the button never overwrite each other's colour.
  engine::Color TintColor = engine::Color::White();

  // The rectangle on the same object, or nullptr.
  RectTransform* Rect() const;
  // Color times TintColor, without the canvas groups.
  engine::Color DrawnColor() const;
};

}  // namespace engine
