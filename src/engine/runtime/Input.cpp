/*
 * Turns the events queued since the last frame into this frame's key sets and pointer list, while
 * held keys and the pointer position carry over.
 */
#include "engine/runtime/Input.h"

namespace engine {

void Input::BeginFrame() {
  down.clear();
  up.clear();
  withControl.clear();
  // Order matters: a key pressed and released between two frames ends up in down and up, but not
  // in held.
  for (const KeyEvent& event : queued) {
    if (event.Down) {
      down.insert(event.Code);
      held.insert(event.Code);
      if (event.WithControl) withControl.insert(event.Code);
    } else {
      up.insert(event.Code);
      held.erase(event.Code);
    }
  }
  queued.clear();
  pointerThisFrame = std::move(queuedPointer);
  queuedPointer.clear();
  for (const PointerEvent& event : pointerThisFrame) {
    if (event.Kind != PointerEventKind::Wheel) pointerPosition = event.ScreenPosition;
  }
}

}  // namespace engine
