/*
 * Turns pointer callbacks into presses and a look. The down, up, enter and exit callbacks only set
 * two flags, which CurrentState combines with the interactable check; the target graphic changes
 * later, when RefreshLook runs. A pointer click and a press from code both go through Press, so
 * the same conditions hold for either.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Button::IsInteractable() const { return Interactable && CanvasGroup::InteractableAt(GetSceneObject()); }

bool Button::CanBePressed() const {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  const Canvas* canvas = Canvas::Of(GetSceneObject());
  // A button with no canvas at or above it counts as shown.
  return canvas == nullptr || canvas->IsShown();
}

bool Button::Press() {
  if (!CanBePressed()) return false;
  // Noted before the listeners run, because a listener may destroy this button.
  if (Engine::HasCurrent()) UiSystem::Of(Engine::Current()).NotePressed(*this);
  OnClick.Invoke();
  return true;
}

ButtonState Button::CurrentState() const {
  // Tested first, so a button that stops being interactable while held or hovered shows Disabled
  // at once. Pressed needs both flags: a held button whose pointer has slid off shows Normal.
  if (!IsInteractable()) return ButtonState::Disabled;
  if (pointerDown && pointerInside) return ButtonState::Pressed;
  if (pointerInside) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

Graphic* Button::ResolvedTarget() const {
  if (Graphic* target = TargetGraphic.Get()) return target;
  return GetSceneObject().GetComponent<Image>();
}

RectTransform* Button::Rect() const { return GetSceneObject().GetComponent<RectTransform>(); }

void Button::RefreshLook() {
  if (IsDestroyed()) return;
  ApplyLook(IsActiveAndEnabled() ? CurrentState() : ButtonState::Normal);
}

void Button::ApplyLook(ButtonState state) {
  Graphic* target = ResolvedTarget();
  if (!target) return;
  if (TintColors) {
    switch (state) {
      case ButtonState::Normal: target->TintColor = Colors.Normal; break;
      case ButtonState::Highlighted: target->TintColor = Colors.Highlighted; break;
      case ButtonState::Pressed: target->TintColor = Colors.Pressed; break;
      case ButtonState::Disabled: target->TintColor = Colors.Disabled; break;
    }
  } else {
    // Clears the tint an earlier state may have left if TintColors was switched off while running.
    target->TintColor = Color::White();
  }
  if (auto* image = dynamic_cast<Image*>(target)) {
    switch (state) {
      case ButtonState::Normal: image->OverrideSprite = {}; break;
      case ButtonState::Highlighted: image->OverrideSprite = HighlightedSprite; break;
      case ButtonState::Pressed: image->OverrideSprite = PressedSprite; break;
      case ButtonState::Disabled: image->OverrideSprite = DisabledSprite; break;
    }
  }
}

void Button::Awake() {
  if (Engine::HasCurrent()) UiSystem::Of(Engine::Current()).RegisterButton(*this);
}

void Button::OnDisable() {
  // Pointer events reach only active and enabled components, so the up or exit that would clear
  // these flags may never arrive. Left set, they would show the button pressed or highlighted once
  // it is enabled again.
  pointerDown = false;
  pointerInside = false;
  ApplyLook(ButtonState::Normal);
}

void Button::OnPointerDown(const PointerEventData&) { pointerDown = true; }

void Button::OnPointerUp(const PointerEventData&) { pointerDown = false; }

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnPointerEnter(const PointerEventData&) { pointerInside = true; }

void Button::OnPointerExit(const PointerEventData&) { pointerInside = false; }

}  // namespace engine
