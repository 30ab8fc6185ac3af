// The pointer events that components receive from the event system. A component takes part
// by deriving from the interfaces it wants; the event system finds the first object, from
// the one hit upwards, that has an active and enabled component with the interface, and
// calls every such component of that object.
#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vector2 Position;       // screen pixels, origin at the lower-left corner, y up
  Vector2 PressPosition;  // where the pointer went down
  Vector2 Delta;          // movement since the previous event, in pixels
  float WheelDelta = 0;   // wheel steps, positive away from the user
  bool Dragging = false;
  Ref<SceneObject> Hit;   // the object hit under the pointer, if any
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // Sent to the object that got the pointer-down, when the pointer goes up or when the
  // press turns into a drag.
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // Down and up on the same object, without a drag in between.
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& event) = 0;
  virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
  virtual void OnDrag(const PointerEventData& event) = 0;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& event) = 0;
};

}  // namespace engine
