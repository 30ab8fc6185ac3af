// A button: press listeners, an interactable flag and a look for each state. The look is
// a colour tint on the target graphic and, for each state that has one, a sprite shown in
// place of the image's own sprite (which is the normal sprite).
//
// A press counts when the button is interactable (its flag and every canvas group above
// it), its component is enabled, its object is active and its canvas is shown. A button
// that is not interactable shows its disabled look; a disabled component takes no press
// and shows the normal look.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

struct ButtonColors {
  Color Normal{1, 1, 1, 1};
  Color Highlighted{0.96f, 0.96f, 0.96f, 1};
  Color Pressed{0.78f, 0.78f, 0.78f, 1};
  Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler {
 public:
  UiEvent OnClick;
  bool Interactable = true;
  // Whether the keys and the game controller may put the focus on it. A dialog's backdrop,
  // which closes it when tapped beside the panel, is a button no player would step onto.
  bool Focusable = true;
  // The graphic that shows the state; the image on the button's own object when empty.
  Ref<Graphic> TargetGraphic;
  Sprite HighlightedSprite;
  Sprite PressedSprite;
  Sprite DisabledSprite;
  bool TintColors = true;
  ButtonColors Colors;

  // Interactable and every canvas group above allows it.
  bool IsInteractable() const;
  // Everything a press needs: interactable, enabled, active, on a shown canvas.
  bool CanBePressed() const;
  // A press from code: calls the listeners when the button can be pressed.
  bool Press();

  ButtonState CurrentState() const;
  // Puts the look of the current state on the target graphic; the UI system calls it for
  // every button after the frame's updates.
  void RefreshLook();
  Graphic* ResolvedTarget() const;
  // The rectangle on the button's object, or nullptr.
  RectTransform* Rect() const;

  void Awake() override;
  void OnDisable() override;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerClick(const PointerEventData& event) override;
  void OnPointerEnter(const PointerEventData& event) override;
  void OnPointerExit(const PointerEventData& event) override;

 private:
  void ApplyLook(ButtonState state);

  bool pointerDown = false;
  bool pointerInside = false;
};

}  // namespace engine
