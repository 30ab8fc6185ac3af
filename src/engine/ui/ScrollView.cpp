/*
 * Moves the content object by changing its local position, after comparing the content's and the
 * viewport's rectangles in the space of the content's parent. Drag, wheel and glide all go through
 * ScrollBy, which cuts the offset to what ComputeRoom allows. OnDrag also builds up the velocity,
 * which Update spends as a glide once OnEndDrag has cleared the dragging flag. ClampToBounds then
 * runs on each update without a drag, so content that changed size is brought back without further
 * calls. Until both Viewport and Content are set, nothing moves.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

bool ScrollView::Ready() const { return Viewport.IsValid() && Content.IsValid(); }

ScrollView::Room ScrollView::ComputeRoom() const {
  Room room;
  if (!Ready()) return room;
  const SceneObject* space = Content->GetSceneObject().GetParent();
  Rect content = UiLayout::WorldRectInSpace(Content->WorldRect(), space);
  Rect view = UiLayout::WorldRectInSpace(Viewport->WorldRect(), space);
  if (content.Height <= view.Height) {
    // Short content belongs at the top: it may only move to get there.
    float toTop = view.YMax() - content.YMax();
    room.Up = std::max(0.0f, toTop);
    room.Down = std::max(0.0f, -toTop);
  } else {
    // Y points up, so content hanging below the viewport's lower edge is what may still move up. A
    // viewport from 0 to 100 with content from -150 to 100 gives Up 150 and Down 0: the list is at
    // its top.
    room.Up = std::max(0.0f, view.Y - content.Y);
    room.Down = std::max(0.0f, content.YMax() - view.YMax());
  }
  if (content.Width <= view.Width) {
    float toLeft = view.X - content.X;
    room.Right = std::max(0.0f, toLeft);
    room.Left = std::max(0.0f, -toLeft);
  } else {
    room.Right = std::max(0.0f, view.X - content.X);
    room.Left = std::max(0.0f, content.XMax() - view.XMax());
  }
  return room;
}

void ScrollView::ScrollBy(Vector2 offset) {
  if (!Ready()) return;
  Room room = ComputeRoom();
  Vector2 moved;
  if (Vertical) moved.Y = offset.Y >= 0 ? std::min(offset.Y, room.Up) : std::max(offset.Y, -room.Down);
  if (Horizontal) moved.X = offset.X >= 0 ? std::min(offset.X, room.Right) : std::max(offset.X, -room.Left);
  SceneObject& content = Content->GetSceneObject();
  content.SetLocalPosition(content.LocalPosition() + Vector3{moved.X, moved.Y, 0});
  // A shortened move means that a bound was reached or the axis is switched off, so the speed on
  // that axis ends here while the other axis may glide on.
  if (moved.Y != offset.Y) velocity.Y = 0;
  if (moved.X != offset.X) velocity.X = 0;
}

void ScrollView::ScrollToShow(const Rect& worldRect, float margin) {
  if (!Ready()) return;
  const SceneObject* space = Content->GetSceneObject().GetParent();
  const Rect shown = UiLayout::WorldRectInSpace(worldRect, space);
  const Rect view = UiLayout::WorldRectInSpace(Viewport->WorldRect(), space);
  // A rectangle taller or wider than the view shows its top or its left edge.
  const float roomY = std::max(0.0f, std::min(margin, (view.Height - shown.Height) / 2));
  // The margin is cut to half the free room, so that it can hold on both sides at once: an 80 wide
  // rectangle in a 100 wide view gets at most 10.
  const float roomX = std::max(0.0f, std::min(margin, (view.Width - shown.Width) / 2));
  Vector2 offset;
  // Only an edge that sticks out causes a move. With a view from 0 to 400 and a margin of 10, a
  // row from 430 to 470 gives 390 - 470 = -80, so the content moves down by 80.
  if (shown.YMax() > view.YMax() - roomY || shown.Height > view.Height) {
    offset.Y = (view.YMax() - roomY) - shown.YMax();
  } else if (shown.Y < view.Y + roomY) {
    offset.Y = (view.Y + roomY) - shown.Y;
  }
  if (shown.X < view.X + roomX || shown.Width > view.Width) {
    offset.X = (view.X + roomX) - shown.X;
  } else if (shown.XMax() > view.XMax() - roomX) {
    offset.X = (view.XMax() - roomX) - shown.XMax();
  }
  StopMovement();
  // ScrollBy still applies the bounds, so at either end of the content the margin may come out
  // smaller than asked.
  if (offset.X != 0 || offset.Y != 0) ScrollBy(offset);
}

void ScrollView::ClampToBounds() {
  if (!Ready()) return;
  const SceneObject* space = Content->GetSceneObject().GetParent();
  Rect content = UiLayout::WorldRectInSpace(Content->WorldRect(), space);
  Rect view = UiLayout::WorldRectInSpace(Viewport->WorldRect(), space);
  Vector2 correction;
  // Short content is pinned to the top from either side. Taller content can leave a gap at one end
  // only, so one correction is enough.
  if (content.Height <= view.Height) {
    correction.Y = view.YMax() - content.YMax();
  } else if (content.YMax() < view.YMax()) {
    correction.Y = view.YMax() - content.YMax();
  } else if (content.Y > view.Y) {
    correction.Y = view.Y - content.Y;
  }
  if (Horizontal) {
    if (content.Width <= view.Width) {
      correction.X = view.X - content.X;
    } else if (content.X > view.X) {
      correction.X = view.X - content.X;
    } else if (content.XMax() < view.XMax()) {
      correction.X = view.XMax() - content.XMax();
    }
  }
  if (correction.X == 0 && correction.Y == 0) return;
  SceneObject& object = Content->GetSceneObject();
  object.SetLocalPosition(object.LocalPosition() + Vector3{correction.X, correction.Y, 0});
}

float ScrollView::VerticalNormalizedPosition() const {
  if (!Ready()) return 1;
  const SceneObject* space = Content->GetSceneObject().GetParent();
  Rect content = UiLayout::WorldRectInSpace(Content->WorldRect(), space);
  Rect view = UiLayout::WorldRectInSpace(Viewport->WorldRect(), space);
  float range = content.Height - view.Height;
  if (range <= 0) return 1;
  // How far the content's top has risen above the viewport's top.
  float scrolled = content.YMax() - view.YMax();
  // With content 1000 high in a view of 400 the range is 600; a top that has risen by 150 gives 1
  // - 150 / 600 = 0.75.
  return std::clamp(1 - scrolled / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
  if (!Ready()) return;
  const SceneObject* space = Content->GetSceneObject().GetParent();
  Rect content = UiLayout::WorldRectInSpace(Content->WorldRect(), space);
  Rect view = UiLayout::WorldRectInSpace(Viewport->WorldRect(), space);
  float range = content.Height - view.Height;
  if (range <= 0) {
    ClampToBounds();
    return;
  }
  // The inverse of VerticalNormalizedPosition: 0.25 with a range of 600 puts the content's top 450
  // above the viewport's. The velocity is left alone, so a running glide goes on from the new
  // place.
  float wantedTop = view.YMax() + (1 - std::clamp(value, 0.0f, 1.0f)) * range;
  SceneObject& object = Content->GetSceneObject();
  object.SetLocalPosition(object.LocalPosition() + Vector3{0, wantedTop - content.YMax(), 0});
}

Vector2 ScrollView::PixelsToContentUnits(Vector2 pixels) const {
  if (!Ready() || !Engine::HasCurrent()) return {};
  const Canvas* canvas = Canvas::Of(GetSceneObject());
  CameraView view = canvas ? canvas->View() : CameraView{};
  float worldPerPixel = view.WorldUnitsPerPixel(Engine::Current().GetScreen());
  const SceneObject* space = Content->GetSceneObject().GetParent();
  Vector3 scale = space ? space->LossyScale() : Vector3::One();
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  // Pixels become world units first and then units of the content's parent: at 0.02 world units
  // per pixel and a scale of 0.01, 10 pixels are 20 units. A scale of 0 gives no movement instead
  // of a division by zero.
  return {divide(pixels.X * worldPerPixel, scale.X), divide(pixels.Y * worldPerPixel, scale.Y)};
}

void ScrollView::Update() {
  if (!Ready()) return;
  float dt = Engine::Current().GetTime().UnscaledDeltaTime;
  if (dragging) secondsSinceDragMoved += dt;
  if (!dragging && Inertia && dt > 0 && (velocity.X != 0 || velocity.Y != 0)) {
    ScrollBy(velocity * dt);
    // Raising the rate to the elapsed time makes the slowdown independent of the frame rate: two
    // steps of half a second leave the same share as one of a full second.
    float keep = std::pow(DecelerationRate, dt);
    velocity = velocity * keep;
    // The decay alone would never reach zero, so speeds below one unit per second are dropped.
    if (std::abs(velocity.X) < 1) velocity.X = 0;
    if (std::abs(velocity.Y) < 1) velocity.Y = 0;
  }
  if (!dragging) ClampToBounds();
}

void ScrollView::OnPointerDown(const PointerEventData&) { velocity = {}; }

void ScrollView::OnBeginDrag(const PointerEventData&) {
  dragging = true;
  velocity = {};
  secondsSinceDragMoved = 0;
}

void ScrollView::OnDrag(const PointerEventData& event) {
  Vector2 offset = PixelsToContentUnits(event.Delta);
  // A locked axis is cleared before the speed is computed, so that it adds nothing to the glide.
  if (!Vertical) offset.Y = 0;
  if (!Horizontal) offset.X = 0;
  ScrollBy(offset);
  // The glide after release keeps the speed of the last movements, smoothed.
  float dt = std::max(Engine::Current().GetTime().UnscaledDeltaTime, 1.0f / 240.0f);
  Vector2 speed = offset * (1 / dt);
  // From rest, a steady 800 units per second is recorded as 400, 600, 700 and so on. This comes
  // after ScrollBy, which may have cleared the velocity at a bound, and it uses the full offset; a
  // glide against that bound ends at its first step.
  velocity = velocity * 0.5f + speed * 0.5f;
  if (offset.X != 0 || offset.Y != 0) secondsSinceDragMoved = 0;
}

void ScrollView::OnEndDrag(const PointerEventData&) {
  dragging = false;
  // The speed is only measured while the pointer moves, so after a rest it still holds the
  // speed of the last movement; the player's rest is what counts.
  if (!Inertia || secondsSinceDragMoved > RestBeforeReleaseSeconds) velocity = {};
}

void ScrollView::OnScroll(const PointerEventData& event) {
  velocity = {};
  float step = event.WheelDelta * WheelStep;
  if (Vertical) {
    // Turning the wheel away from the user moves the content down, towards its top. The horizontal
    // axis gets the wheel only when vertical scrolling is off.
    ScrollBy({0, -step});
  } else if (Horizontal) {
    ScrollBy({step, 0});
  }
}

}  // namespace engine
