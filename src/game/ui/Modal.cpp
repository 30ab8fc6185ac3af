// Showing and hiding a modal: stop the running fade, start the new one, switch input.
#include "game/ui/Modal.h"

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

engine::Signal<Modal, Modal&>& Modal::AnyOpened() {
  static engine::Signal<Modal, Modal&> opened;
  return opened;
}

void Modal::Show() {
  const bool opening = !open;
  Fade(1, ShowSeconds, true);
  if (opening) AnyOpened().Emit(*this);
}

void Modal::Hide() { Fade(0, HideSeconds, false); }

void Modal::Fade(float alpha, float seconds, bool opening) {
  open = opening;
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (!group) {
    engine::Log::Error("Modal on " + GetSceneObject().Name + " has no canvas group; it cannot fade");
    return;
  }
  // The fade's target is the group, so the tween can never outlive it and the capture is safe.
  engine::Tweens::Kill(*group);
  engine::Tweens::To(
      *group, [group] { return group->Alpha; }, [group](float value) { group->Alpha = value; }, alpha, seconds);
  group->Interactable = opening;
  group->BlocksRaycasts = opening;
}

}  // namespace game
