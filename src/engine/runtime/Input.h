// Keys and pointer events of the current frame. Hosts queue events between frames; the
// engine makes them this frame's events at the start of RunFrame.
#pragma once

#include <set>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

enum class Key { F1, F2, Escape, Space, Return };

enum class PointerEventKind { Down, Up, Move, Wheel };

struct PointerEvent {
  PointerEventKind Kind;
  Vector2 ScreenPosition;  // pixels, origin at the lower-left corner, y up
  float WheelDelta = 0;    // wheel steps, positive away from the user
};

class Input {
 public:
  void QueueKeyDown(Key key) { queued.push_back({key, true}); }
  void QueueKeyUp(Key key) { queued.push_back({key, false}); }
  void QueuePointer(PointerEvent event) { queuedPointer.push_back(event); }

  bool GetKeyDown(Key key) const { return down.count(key) > 0; }
  bool GetKeyUp(Key key) const { return up.count(key) > 0; }
  bool GetKey(Key key) const { return held.count(key) > 0; }
  const std::vector<PointerEvent>& PointerEvents() const { return pointerThisFrame; }
  Vector2 PointerPosition() const { return pointerPosition; }

  // Turns the queued events into this frame's events.
  void BeginFrame();

 private:
  struct KeyEvent {
    Key Code;
    bool Down;
  };
  std::vector<KeyEvent> queued;
  std::vector<PointerEvent> queuedPointer;
  std::set<Key> down;
  std::set<Key> up;
  std::set<Key> held;
  std::vector<PointerEvent> pointerThisFrame;
  Vector2 pointerPosition;
};

}  // namespace engine
