// Turns the frame's pointer events into UI events: the topmost raycast target under the
// pointer gets them (canvas groups that let the pointer through are skipped, clipped parts
// of scroll views cannot be hit). A press that moves further than the drag threshold
// becomes a drag of the nearest drag handler and is no click. The wheel scrolls the
// nearest scroll handler under the pointer.
//
// The newest active event system of a scene is the one in use; the UI system calls it in
// the Input phase of every frame.
#pragma once

#include <vector>

#include "engine/runtime/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

struct RaycastHit {
  Ref<Graphic> Target;
  Ref<SceneObject> Object;
  explicit operator bool() const { return Object.IsValid(); }
};

class EventSystem : public Component {
 public:
  // In screen pixels.
  int PixelDragThreshold = 10;

  // The topmost graphic under a screen point that takes pointer hits.
  RaycastHit Raycast(Vector2 screenPosition);
  // Every hit under the point, topmost first.
  std::vector<RaycastHit> RaycastAll(Vector2 screenPosition);

  // Handles one pointer event at once (the frame's events come through here too).
  void ProcessPointer(const PointerEvent& event);
  void ProcessFrame(const std::vector<PointerEvent>& events);

  // Sends a whole press to one object at once, as a pointer would that goes down and up on
  // it without moving: pointer-down, pointer-up and click handlers, in that order.
  static void SendClick(SceneObject& object);
  // Queues a tap (down and up at one point) for the next frame.
  static void QueueTap(Input& input, Vector2 screenPosition);

  bool IsPointerDown() const { return pointerDown; }
  bool IsDragging() const { return dragging; }
  SceneObject* HoveredObject() const { return hovered.Get(); }

  void Awake() override;
  void OnDisable() override;

 private:
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  void Wheel(Vector2 position, float delta);
  // Drops the press in progress and everything it targets, without sending any event.
  void ForgetPress();
  void UpdateHover(const RaycastHit& hit, const PointerEventData& data);
  PointerEventData MakeData(Vector2 position, const RaycastHit& hit) const;

  bool pointerDown = false;
  bool dragging = false;
  bool eligibleForClick = false;
  Vector2 pressPosition;
  Vector2 lastPosition;
  Ref<SceneObject> pressTarget;  // got the pointer-down
  Ref<SceneObject> clickTarget;  // would get the click
  Ref<SceneObject> dragTarget;
  Ref<SceneObject> hovered;      // has the pointer-enter handler under the pointer
};

}  // namespace engine
