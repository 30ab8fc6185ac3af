// Keys and pointer events of the current frame. Hosts queue events between frames; the
// engine makes them this frame's events at the start of RunFrame.
#pragma once

#include <set>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// The keys the game answers to. Each key pressed carries whether Control was held at that
// moment; "?" is one key whichever way the keyboard makes it.
enum class Key {
  F1, F2, Escape, Space, Return,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  I, M, N, S, Question,
};

enum class PointerEventKind { Down, Up, Move, Wheel };

struct PointerEvent {
  PointerEventKind Kind;
  Vector2 ScreenPosition;  // pixels, origin at the lower-left corner, y up
  float WheelDelta = 0;    // wheel steps, positive away from the user
};

class Input {
 public:
  void QueueKeyDown(Key key, bool withControl = false) { queued.push_back({key, true, withControl}); }
  void QueueKeyUp(Key key) { queued.push_back({key, false, false}); }
  void QueuePointer(PointerEvent event) { queuedPointer.push_back(event); }

  bool GetKeyDown(Key key) const { return down.count(key) > 0; }
  bool GetKeyUp(Key key) const { return up.count(key) > 0; }
  bool GetKey(Key key) const { return held.count(key) > 0; }
  // Whether Control was held when the key went down this frame.
  bool ControlWith(Key key) const { return withControl.count(key) > 0; }
  bool AnyKeyDown() const { return !down.empty(); }
  const std::vector<PointerEvent>& PointerEvents() const { return pointerThisFrame; }
  Vector2 PointerPosition() const { return pointerPosition; }

  // Turns the queued events into this frame's events.
  void BeginFrame();

 private:
  struct KeyEvent {
    Key Code;
    bool Down;
    bool WithControl;
  };
  std::vector<KeyEvent> queued;
  std::vector<PointerEvent> queuedPointer;
  std::set<Key> down;
  std::set<Key> up;
  std::set<Key> held;
  std::set<Key> withControl;
  std::vector<PointerEvent> pointerThisFrame;
  Vector2 pointerPosition;
};

}  // namespace engine
