// Makes a button sink while a finger or pointer is held on it and pop back on release. With
// the defaults the button loses 10 units of height and its centre drops by 5, so its top
// edge comes down and its bottom edge stays (for a rectangle pivoted at its centre).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

class PressyButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  // How far the button sinks, in layout units.
  float Pressiness = 10;
  // Sink even when the button is not interactable or its component is disabled.
  bool PressWhileDisabled = false;
  // Also lose Pressiness of height while pressed.
  bool ShrinkOnPress = true;

  // The rectangle to move instead of the component's own; set in the template before the
  // component wakes.
  void SetTransformOverride(engine::Ref<engine::RectTransform> rectangle) { transformOverride = std::move(rectangle); }

  // Takes the button and the rest size and position of the moved rectangle.
  void Awake() override;
  void OnPointerDown(const engine::PointerEventData& event) override;
  // Always restores the rest values, also after the layout has moved the rectangle since.
  void OnPointerUp(const engine::PointerEventData& event) override;

 private:
  engine::Ref<engine::RectTransform> transformOverride;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::RectTransform> rect;
  engine::Vector2 normalSize;
  engine::Vector2 normalPosition;
};

}  // namespace game
