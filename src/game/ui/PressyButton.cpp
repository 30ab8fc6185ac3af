// Sinking a button on pointer-down and restoring it on pointer-up.
#include "game/ui/PressyButton.h"

namespace game {

void PressyButton::Awake() {
  button = GetComponent<engine::Button>();
  rect = transformOverride ? transformOverride : engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  if (engine::RectTransform* moved = rect.Get()) {
    normalSize = moved->SizeDelta();
    normalPosition = moved->AnchoredPosition();
  }
}

void PressyButton::OnPointerDown(const engine::PointerEventData&) {
  engine::RectTransform* moved = rect.Get();
  if (!moved) return;
  if (!PressWhileDisabled) {
    // Without a button there is nothing that says the press may count, so it does not sink.
    const engine::Button* pressed = button.Get();
    if (!pressed || !pressed->IsInteractable() || !pressed->IsEnabled()) return;
  }
  if (ShrinkOnPress) moved->SetSizeDelta({normalSize.X, normalSize.Y - Pressiness});
  moved->SetAnchoredPosition({normalPosition.X, normalPosition.Y - Pressiness * 0.5f});
}

void PressyButton::OnPointerUp(const engine::PointerEventData&) {
  engine::RectTransform* moved = rect.Get();
  if (!moved) return;
  moved->SetSizeDelta(normalSize);
  moved->SetAnchoredPosition(normalPosition);
}

}  // namespace game
