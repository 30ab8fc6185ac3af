/*
 * Looks up the rectangle on the graphic's own object and multiplies its two colours channel by
 * channel, alpha included.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const { return GetSceneObject().GetComponent<RectTransform>(); }

engine::Color Graphic::DrawnColor() const {
  return {Color.R * TintColor.R, Color.G * TintColor.G, Color.B * TintColor.B, Color.A * TintColor.A};
}

}  // namespace engine
