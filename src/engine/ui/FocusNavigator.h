// Focus navigation: the keyboard's and the game controller's way through the controls. One
// button at a time holds the focus; Tab and Shift+Tab step through the controls in reading
// order (lines from the top, each from the left, a scroll view's controls together as one
// block), the arrows and the d-pad move to the nearest control that way (up and down between
// lines, left and right within one), and Enter, Space or the controller's A press it. The
// topmost open FocusScope keeps the focus inside it; when it closes, the focus goes back
// where it was. A scroll view scrolls to keep the focused control in view.
//
// The pointer and the focus live together, as on a desktop: a press of the pointer moves the
// focus to the pressed button and hides the ring while the mouse is used; the first key or
// button of navigation shows it again where the focus is. The ring is drawn by the renderer
// above the focused control, in RingColor with a RingEdgeColor border that keeps it visible
// on light and dark backgrounds alike.
//
// It lives beside the EventSystem; the UI system hands it each frame's input after the
// pointer's events, so the keys it answers are taken before any component's Update.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Button;
class Canvas;
class FocusScope;
class ScrollView;

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

class FocusNavigator : public Component {
 public:
  // A held arrow, d-pad or stick moves once, then again after the delay and at every
  // interval while it stays held.
  float RepeatDelaySeconds = 0.4f;
  float RepeatIntervalSeconds = 0.12f;
  // How far the stick must lean (0 to 1) before it counts as a direction.
  float StickDeadZone = 0.5f;
  // Room kept between the focused control and the edge of a scroll view, in layout units.
  float ScrollMargin = 24;
  // Where the focus goes when a key finds it nowhere, while that control can take it (the
  // button a tutorial points at); the first in reading order otherwise.
  Ref<Button> PreferredFocus;
  Color RingColor{1.0f, 0.82f, 0.2f, 1};
  Color RingEdgeColor{0.1f, 0.06f, 0.03f, 1};

  // The focused button, or nullptr.
  Button* Focused() const { return focused.Get(); }
  bool IsRingVisible() const { return ringVisible && focused.IsValid(); }

  // Puts the focus on a button (nullptr: nowhere). It is refused, and false returned, for a
  // button that cannot take the focus now: one hidden, not focusable, or outside the open
  // scope. The ring's visibility stays as it is.
  bool SetFocus(Button* button);
  // Moves the focus one step and shows the ring; false when there was nowhere to go. With
  // the ring hidden, the first move only shows it where the focus is.
  bool Move(FocusMove move);
  // Presses the focused button as a pointer would; false when it cannot be pressed.
  bool PressFocused();
  void ShowRing();
  void HideRing() { ringVisible = false; }

  // The controls that may take the focus now, in reading order: the focusable buttons on
  // shown canvases that take input, inside the topmost open scope if one is open.
  std::vector<Button*> Candidates();
  FocusScope* TopmostOpenScope();
  // Whether a button may take the focus now.
  bool CanFocus(const Button& button);

  // The focused control's rectangle in world units and the root canvas it is drawn on, while
  // the ring shows; empty otherwise.
  struct Ring {
    Rect WorldRect;
    const Canvas* RootCanvas = nullptr;
  };
  std::optional<Ring> VisibleRing() const;
  // The active navigator of a scene, or nullptr.
  static FocusNavigator* Of(const Scene& scene);

  // The frame's navigation: the pointer hides the ring, the keys and the controller move
  // and press. Keys and buttons it answered are taken from the input.
  void ProcessFrame(Input& input, float unscaledSeconds);
  // A pointer went down on an object: the button it presses takes the focus.
  void PointerPressed(SceneObject* hit);

  // Keeps the focus inside the open scope once the frame's updates opened or closed one.
  void LateUpdate() override;

 private:
  struct Saved {
    Ref<FocusScope> Scope;
    Ref<Button> ReturnTo;
  };
  bool Takes(const Button& button, const FocusScope* scope) const;
  void FollowScopes();
  void RefreshRegistry();
  bool FocusFirst(FocusMove move);
  Button* Nearest(FocusMove move, Button& from);
  void ScrollIntoView(Button& button);
  std::optional<FocusMove> PadDirection(const Input& input) const;
  void NavigateWithPad(Input& input, float unscaledSeconds);

  Ref<Button> focused;
  bool ringVisible = false;
  std::vector<Saved> saved;
  // The scene's buttons and scopes, found again whenever the scene's components change.
  std::uint64_t registryVersion = 0;
  std::vector<Ref<Button>> buttons;
  std::vector<Ref<FocusScope>> scopes;
  // The root canvases in drawing order, gathered again at every look for the topmost scope
  // into the room the last look left.
  std::vector<Canvas*> canvases;
  // The direction the controller holds and the time left before it moves again.
  std::optional<FocusMove> heldDirection;
  float secondsToRepeat = 0;
};

}  // namespace engine
