/*
 * Settles the pointer's rectangle only when asked, so a target set later still wins.
 */
#include "game/tutorial/TutorialPointerReceiver.h"

namespace game {

engine::Ref<engine::RectTransform> TutorialPointerReceiver::PointerTarget() {
  if (!pointerTarget) pointerTarget = GetComponent<engine::RectTransform>();
  return pointerTarget;
}

}  // namespace game
