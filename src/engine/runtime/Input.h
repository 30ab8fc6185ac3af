// Keys and pointer events of the current frame. Hosts queue events between frames; the
// engine makes them this frame's events at the start of RunFrame.
#pragma once

#include <set>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// The keys the game answers to. Each key pressed carries whether Control and Shift were held
// at that moment; "?" is one key whichever way the keyboard makes it.
enum class Key {
  F1, F2, Escape, Space, Return,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  I, M, N, S, Question,
  Tab, Up, Down, Left, Right,
};

// The buttons of a game controller, by their place on the common layout: A at the bottom of
// the four face buttons, B on the right, X on the left, Y at the top.
enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};

enum class PointerEventKind { Down, Up, Move, Wheel };

struct PointerEvent {
  PointerEventKind Kind;
  Vector2 ScreenPosition;  // pixels, origin at the lower-left corner, y up
  float WheelDelta = 0;    // wheel steps, positive away from the user
};

class Input {
 public:
  void QueueKeyDown(Key key, bool withControl = false, bool withShift = false) {
    queued.push_back({key, true, withControl, withShift});
  }
  void QueueKeyUp(Key key) { queued.push_back({key, false, false, false}); }
  void QueuePointer(PointerEvent event) { queuedPointer.push_back(event); }
  void QueuePadButton(PadButton button, bool down) { queuedPad.push_back({button, down}); }
  // Where the left stick of the game controller points: each axis from -1 to 1, y up.
  void QueuePadStick(Vector2 position) { queuedStick = position; }
  // How many game controllers are plugged in, from this frame on.
  void QueuePadsConnected(int count) { queuedPads = count; }

  // A key that went down this frame and that nothing has taken yet (see Take).
  bool GetKeyDown(Key key) const { return down.count(key) > 0 && taken.count(key) == 0; }
  bool GetKeyUp(Key key) const { return up.count(key) > 0; }
  bool GetKey(Key key) const { return held.count(key) > 0; }
  // Whether Control was held when the key went down this frame.
  bool ControlWith(Key key) const { return withControl.count(key) > 0; }
  // Whether Shift was held when the key went down this frame.
  bool ShiftWith(Key key) const { return withShift.count(key) > 0; }
  // Any key that went down this frame, taken or not.
  bool AnyKeyDown() const { return !down.empty(); }
  // Marks this frame's press of a key as answered, so that later readers of the frame
  // (the game's shortcuts after the UI moved the focus) do not answer it a second time.
  void Take(Key key) { taken.insert(key); }
  bool GetPadButtonDown(PadButton button) const { return padDown.count(button) > 0 && padTaken.count(button) == 0; }
  bool GetPadButton(PadButton button) const { return padHeld.count(button) > 0; }
  bool AnyPadButtonDown() const { return !padDown.empty(); }
  void TakePadButton(PadButton button) { padTaken.insert(button); }
  Vector2 PadStick() const { return padStick; }
  int PadsConnected() const { return padsConnected; }

  const std::vector<PointerEvent>& PointerEvents() const { return pointerThisFrame; }
  Vector2 PointerPosition() const { return pointerPosition; }

  // Turns the queued events into this frame's events.
  void BeginFrame();

 private:
  struct KeyEvent {
    Key Code;
    bool Down;
    bool WithControl;
    bool WithShift;
  };
  std::vector<KeyEvent> queued;
  std::vector<PointerEvent> queuedPointer;
  struct PadEvent {
    PadButton Button;
    bool Down;
  };
  std::vector<PadEvent> queuedPad;
  std::set<PadButton> padDown;
  std::set<PadButton> padHeld;
  std::set<PadButton> padTaken;
  Vector2 queuedStick;
  Vector2 padStick;
  int queuedPads = 0;
  int padsConnected = 0;
  std::set<Key> down;
  std::set<Key> up;
  std::set<Key> held;
  std::set<Key> withControl;
  std::set<Key> withShift;
  std::set<Key> taken;
  std::vector<PointerEvent> pointerThisFrame;
  Vector2 pointerPosition;
};

}  // namespace engine
