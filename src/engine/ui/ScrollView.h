// A scroll view: a content rectangle moved inside a clipped viewport, by dragging (with
// inertia after the pointer lets go) and by the mouse wheel. The content stays within the
// viewport: content shorter than the viewport sits at the top. A finger that rests before it
// lifts means "stop here": the list then stays where it was let go.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public Component, public DragHandler, public ScrollHandler, public PointerDownHandler {
 public:
  Ref<RectTransform> Viewport;
  Ref<RectTransform> Content;
  bool Vertical = true;
  bool Horizontal = false;
  bool Inertia = true;
  // The share of the speed left after one second of gliding.
  float DecelerationRate = 0.135f;
  // Layout units moved per wheel step.
  float WheelStep = 120;
  // A drag that held still for longer than this before the release leaves no glide.
  float RestBeforeReleaseSeconds = 0.1f;

  // 1 at the top of the content, 0 at the bottom (1 when the content fits).
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Speed of the glide in layout units per second.
  Vector2 Velocity() const { return velocity; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }

  // Moves the content by an offset in the content parent's units, within the bounds.
  void ScrollBy(Vector2 offset);
  // Scrolls the least that brings a rectangle (in world units) inside the viewport, keeping
  // a margin (in the content parent's units) from its edges where there is room; stops any
  // glide. A rectangle already in view stays where it is.
  void ScrollToShow(const Rect& worldRect, float margin = 0);
  // Brings the content back within the bounds (after rows were added or removed).
  void ClampToBounds();

  void Update() override;

  void OnPointerDown(const PointerEventData& event) override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(const PointerEventData& event) override;

 private:
  // How far the content may still move: positive means it may move up (the top is not yet
  // at the viewport's bottom, and so on), in the content parent's units.
  struct Room {
    float Up = 0;
    float Down = 0;
    float Left = 0;
    float Right = 0;
  };
  Room ComputeRoom() const;
  bool Ready() const;
  Vector2 PixelsToContentUnits(Vector2 pixels) const;

  Vector2 velocity;
  bool dragging = false;
  // Unscaled time since the pointer last moved the content during the drag.
  float secondsSinceDragMoved = 0;
};

}  // namespace engine
