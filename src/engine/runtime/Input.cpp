/*
 * Turns the events queued between frames into one frame's snapshot: the press and release sets are
 * rebuilt on each call, while held keys, held buttons and the pointer position carry over.
 */
#include "engine/runtime/Input.h"

namespace engine {

void Input::BeginFrame() {
  down.clear();
  up.clear();
  withControl.clear();
  withShift.clear();
  taken.clear();
  // Replayed in queue order, so a down and then an up within one frame leave the key in both down
  // and up but not in held.
  for (const KeyEvent& event : queued) {
    if (event.Down) {
      down.insert(event.Code);
      held.insert(event.Code);
      if (event.WithControl) withControl.insert(event.Code);
      if (event.WithShift) withShift.insert(event.Code);
    } else {
      up.insert(event.Code);
      held.erase(event.Code);
    }
  }
  queued.clear();
  padDown.clear();
  padTaken.clear();
  for (const PadEvent& event : queuedPad) {
    if (event.Down) {
      padDown.insert(event.Button);
      padHeld.insert(event.Button);
    } else {
      padHeld.erase(event.Button);
    }
  }
  queuedPad.clear();
  padStick = queuedStick;
  // Compared before padsConnected is overwritten below.
  const bool lastPadGone = padsConnected > 0 && queuedPads == 0;
  padsConnected = queuedPads;
  // The last pad pulled out lets go of whatever was held on it.
  if (lastPadGone) {
    padHeld.clear();
    padStick = queuedStick = {};
  }
  pointerThisFrame = std::move(queuedPointer);
  queuedPointer.clear();
  for (const PointerEvent& event : pointerThisFrame) {
    if (event.Kind != PointerEventKind::Wheel) pointerPosition = event.ScreenPosition;
  }
}

}  // namespace engine
