/*
 * Turns raw pointer events into handler calls on scene objects. Each event is hit-tested against
 * the canvases, the topmost hit is resolved to the nearest object at or above it that handles the
 * event, and that object's handlers are called. PointerDown fixes the press, click and drag
 * targets, PointerMove may turn the press into a drag, and PointerUp finishes it and forgets the
 * targets. Handlers may destroy objects or disable this component midway, so targets are held as
 * Refs.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// Returns the nearest object, from the given one upwards, with an active and enabled component of
// the handler type. A hit on a button's label thus reaches the button.
template <class Handler>
SceneObject* FindHandlerObject(SceneObject* from) {
  for (SceneObject* at = from; at; at = at->GetParent()) {
    if (at->IsDestroyed()) return nullptr;
    for (int i = 0; i < at->ComponentCount(); ++i) {
      Component& component = at->GetComponentAt(i);
      if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component)) return at;
    }
  }
  return nullptr;
}

// Calls every active and enabled handler of the object. A handler may destroy things; each
// is checked again right before its call. An error escaping a handler is reported like an
// error escaping a component's frame step.
template <class Handler, class Call>
void Execute(SceneObject* object, Call&& call) {
  if (!object || object->IsDestroyed()) return;
  // Collected before any call, since a handler may add or remove components and upset a walk by
  // index.
  std::vector<Ref<Component>> handlers;
  for (int i = 0; i < object->ComponentCount(); ++i) {
    Component& component = object->GetComponentAt(i);
    if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component)) handlers.emplace_back(&component);
  }
  for (const Ref<Component>& handler : handlers) {
    Component* component = handler.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<Handler*>(component));
    } catch (const std::exception& error) {
      component->GetScene().ReportUncaught(error.what());
    } catch (...) {
      component->GetScene().ReportUncaught("unknown error in a pointer handler");
    }
  }
}

// Collects the graphics under a world point, parents before children and siblings in order, which
// is drawing order. The blocks flag is passed by value, so a group affects its own subtree and not
// its siblings.
struct HitWalker {
  Vector2 World;
  std::vector<RaycastHit>& Hits;

  void Walk(SceneObject& object, bool blocks) {
    if (!object.ActiveInHierarchy() || !UiTraversal::CanvasesAllowDrawing(object)) return;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      // A group that ignores its parents starts afresh: under a parent with blocks false, it makes
      // blocks true again if its own BlocksRaycasts is true.
      blocks = group->IgnoreParentGroups ? group->BlocksRaycasts : blocks && group->BlocksRaycasts;
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled() && rect) {
      // Outside an enabled mask the whole subtree is skipped, the masked object's own graphics
      // included.
      if (!rect->WorldRect().Contains(World)) return;
    }
    if (blocks && rect) {
      for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->RaycastTarget && graphic->IsEnabled() && rect->WorldRect().Contains(World)) {
          Hits.push_back({Ref<Graphic>(graphic), Ref<SceneObject>(&object)});
        }
      }
    }
    for (int i = 0; i < object.ChildCount(); ++i) Walk(object.GetChild(i), blocks);
  }
};

}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screenPosition) {
  std::vector<RaycastHit> hits;
  if (!Engine::HasCurrent()) return hits;
  const Screen& screen = Engine::Current().GetScreen();
  for (Canvas* canvas : UiTraversal::RootCanvasesInDrawOrder(GetScene())) {
    if (!canvas->IsEnabled()) continue;
    // Converted for each canvas, because each may be seen through a different camera.
    HitWalker walker{canvas->View().ScreenToWorld(screenPosition, screen), hits};
    walker.Walk(canvas->GetSceneObject(), CanvasGroup::BlocksRaycastsAt(canvas->GetSceneObject()));
  }
  // Drawn last is on top.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

RaycastHit EventSystem::Raycast(Vector2 screenPosition) {
  std::vector<RaycastHit> hits = RaycastAll(screenPosition);
  return hits.empty() ? RaycastHit{} : hits.front();
}

PointerEventData EventSystem::MakeData(Vector2 position, const RaycastHit& hit) const {
  PointerEventData data;
  data.Position = position;
  data.PressPosition = pressPosition;
  // Delta is measured from lastPosition, so a caller that wants the movement must call this before
  // updating it. PointerMove does; PointerDown updates first and gets a zero delta.
  data.Delta = position - lastPosition;
  data.Dragging = dragging;
  data.Hit = hit.Object;
  return data;
}

void EventSystem::UpdateHover(const RaycastHit& hit, const PointerEventData& data) {
  SceneObject* now = FindHandlerObject<PointerEnterHandler>(hit.Object.Get());
  SceneObject* before = hovered.Get();
  // Compares handler objects, not hit graphics, so moving between two children of one button sends
  // no exit or enter.
  if (now == before) return;
  // Stored before the calls, so that if a handler disables this component, the reset in OnDisable
  // stands.
  hovered = Ref<SceneObject>(now);
  Execute<PointerEnterHandler>(before, [&](PointerEnterHandler& handler) { handler.OnPointerExit(data); });
  Execute<PointerEnterHandler>(now, [&](PointerEnterHandler& handler) { handler.OnPointerEnter(data); });
}

void EventSystem::PointerDown(Vector2 position) {
  // A second down without an up first ends the earlier press where the pointer was last seen.
  if (pointerDown) PointerUp(lastPosition);
  lastPosition = position;
  pressPosition = position;
  RaycastHit hit = Raycast(position);
  PointerEventData data = MakeData(position, hit);
  UpdateHover(hit, data);
  pointerDown = true;
  dragging = false;
  eligibleForClick = true;
  SceneObject* hitObject = hit.Object.Get();
  if (auto* focus = GetSceneObject().GetComponent<FocusNavigator>(); focus && focus->IsActiveAndEnabled()) {
    focus->PointerPressed(hitObject);
  }
  // The three targets can differ: for a button inside a dragging list, press and click go to the
  // button and the drag to the list. They are stored before OnPointerDown runs, so a handler that
  // disables this component clears them for good.
  pressTarget = Ref<SceneObject>(FindHandlerObject<PointerUpHandler>(hitObject));
  clickTarget = Ref<SceneObject>(FindHandlerObject<PointerClickHandler>(hitObject));
  dragTarget = Ref<SceneObject>(FindHandlerObject<DragHandler>(hitObject));
  Execute<PointerDownHandler>(FindHandlerObject<PointerDownHandler>(hitObject),
                              [&](PointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vector2 position) {
  RaycastHit hit = Raycast(position);
  PointerEventData data = MakeData(position, hit);
  lastPosition = position;
  UpdateHover(hit, data);
  if (!pointerDown) return;
  // Measured from where the press began, not from the last move: with a threshold of 10, two moves
  // of 6 pixels the same way start the drag on the second, at 12.
  if (!dragging && (position - pressPosition).Length() >= static_cast<float>(PixelDragThreshold)) {
    // From here on the press is a drag: the pressed element lets go, and no click follows.
    dragging = true;
    eligibleForClick = false;
    // The data was made before dragging became true, so its flag is brought up to date here.
    data.Dragging = true;
    Execute<PointerUpHandler>(pressTarget.Get(), [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Emptied so that PointerUp does not send this element a second up.
    pressTarget.Reset();
    Execute<DragHandler>(dragTarget.Get(), [&](DragHandler& handler) { handler.OnBeginDrag(data); });
  }
  // Not an else branch: the move that begins the drag also delivers its first OnDrag.
  if (dragging) Execute<DragHandler>(dragTarget.Get(), [&](DragHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::PointerUp(Vector2 position) {
  if (!pointerDown) return;
  // A release at a new position counts as a move first, so a jump past the threshold becomes a
  // drag and gives no click. Handlers run in that move, and one may already have ended the press
  // by disabling this component.
  if (position.X != lastPosition.X || position.Y != lastPosition.Y) PointerMove(position);
  RaycastHit hit = Raycast(position);
  PointerEventData data = MakeData(position, hit);
  Execute<PointerUpHandler>(pressTarget.Get(), [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
  if (eligibleForClick && !dragging) {
    SceneObject* releasedOn = FindHandlerObject<PointerClickHandler>(hit.Object.Get());
    // A click needs press and release to resolve to the same handler object, though the graphics
    // hit may differ. The null test keeps a press and release on empty space from matching.
    if (releasedOn && releasedOn == clickTarget.Get()) {
      Execute<PointerClickHandler>(releasedOn, [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
  }
  if (dragging) Execute<DragHandler>(dragTarget.Get(), [&](DragHandler& handler) { handler.OnEndDrag(data); });
  // Comes last because the calls above still read the targets and flags.
  ForgetPress();
}

void EventSystem::ForgetPress() {
  pointerDown = false;
  dragging = false;
  eligibleForClick = false;
  pressTarget.Reset();
  clickTarget.Reset();
  dragTarget.Reset();
}

void EventSystem::Wheel(Vector2 position, float delta) {
  // Scrolling leaves hover, press and lastPosition untouched.
  RaycastHit hit = Raycast(position);
  PointerEventData data = MakeData(position, hit);
  data.WheelDelta = delta;
  Execute<ScrollHandler>(FindHandlerObject<ScrollHandler>(hit.Object.Get()),
                         [&](ScrollHandler& handler) { handler.OnScroll(data); });
}

void EventSystem::ProcessPointer(const PointerEvent& event) {
  // Runs before each event, not once per frame, so a hit test sees rectangles that an earlier
  // event's handlers changed.
  if (Engine::HasCurrent()) UiSystem::Of(Engine::Current()).UpdateLayout();
  switch (event.Kind) {
    case PointerEventKind::Down: PointerDown(event.ScreenPosition); break;
    case PointerEventKind::Move: PointerMove(event.ScreenPosition); break;
    case PointerEventKind::Up: PointerUp(event.ScreenPosition); break;
    case PointerEventKind::Wheel: Wheel(event.ScreenPosition, event.WheelDelta); break;
  }
}

void EventSystem::ProcessFrame(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& event : events) ProcessPointer(event);
}

// Delivers down, up and click straight to the object, with no hit test: something covering it does
// not matter, and parents are not searched for handlers. The position is the centre of its
// rectangle, for handlers that read it. Hover and any press in progress stay as they are.
void EventSystem::SendClick(SceneObject& object) {
  PointerEventData data;
  data.Hit = Ref<SceneObject>(&object);
  if (auto* rect = object.GetComponent<RectTransform>(); rect && Engine::HasCurrent()) {
    const Canvas* canvas = Canvas::Of(object);
    CameraView view = canvas ? canvas->View() : CameraView{};
    data.Position = view.WorldToScreen(rect->WorldPointAt({0.5f, 0.5f}), Engine::Current().GetScreen());
    data.PressPosition = data.Position;
  }
  // A handler may destroy the object between the calls; the Ref then yields null and Execute does
  // nothing.
  Ref<SceneObject> target(&object);
  Execute<PointerDownHandler>(target.Get(), [&](PointerDownHandler& handler) { handler.OnPointerDown(data); });
  Execute<PointerUpHandler>(target.Get(), [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
  Execute<PointerClickHandler>(target.Get(), [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
}

// Both events share one position, so the release adds no move and cannot start a drag. Unlike
// SendClick, the tap is hit-tested when it is processed and lands on whatever is on top.
void EventSystem::QueueTap(Input& input, Vector2 screenPosition) {
  input.QueuePointer({PointerEventKind::Down, screenPosition});
  input.QueuePointer({PointerEventKind::Up, screenPosition});
}

void EventSystem::Awake() {
  if (Engine::HasCurrent()) UiSystem::Of(Engine::Current()).SetEventSystem(*this);
}

void EventSystem::OnDisable() {
  // Press and hover are dropped silently: no up, end of drag or exit is sent to the objects
  // involved.
  ForgetPress();
  hovered.Reset();
}

}  // namespace engine
