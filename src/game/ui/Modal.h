// A dialog panel that fades in and out through a canvas group. Input follows at once: an
// open modal takes presses and blocks what lies beneath it, a closed one lets everything
// through while it fades away.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class Modal : public engine::Component {
 public:
  static constexpr float ShowSeconds = 0.25f;
  static constexpr float HideSeconds = 0.15f;

  // Set in the scene; its starting alpha, interactability and blocking are the scene's too.
  engine::Ref<engine::CanvasGroup> CanvasGroup;

  // Both fade from wherever the group's alpha is, so a show during a hide (or the other
  // way round) turns the fade around instead of jumping.
  void Show();
  void Hide();
  // True from Show to Hide.
  bool IsOpen() const { return open; }

  // Every dialog that opens (Show on one that was closed), whichever it is, so that what
  // answers any dialog alike (its sound) connects once rather than to each dialog. Listeners
  // of one scene check that the modal is theirs.
  static engine::Signal<Modal, Modal&>& AnyOpened();

 private:
  void Fade(float alpha, float seconds, bool open);

  bool open = false;
};

}  // namespace game
