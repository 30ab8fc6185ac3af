/*
 * Derives a UI rectangle from the parent's rectangle, the anchors, the pivot and the size delta,
 * while the position stays in the scene object. Setters that change anchors or pivot read the
 * anchored position first and write it back afterwards, because it is computed from those same
 * fields. AdoptParentRect does likewise when the layout hands in a new rectangle for an unchanged
 * parent.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Between split anchors the reference lies at the pivot's share of the span: a parent starting at
// -100 with width 200, anchors 0 and 1 and pivot 0.25 give -50.
Vector2 RectTransform::AnchorReference() const {
  return {parentRect.X + Lerp(anchorMin.X, anchorMax.X, pivot.X) * parentRect.Width,
          parentRect.Y + Lerp(anchorMin.Y, anchorMax.Y, pivot.Y) * parentRect.Height};
}

Vector2 RectTransform::AnchoredPosition() const {
  Vector3 local = GetSceneObject().LocalPosition();
  Vector2 reference = AnchorReference();
  return {local.X - reference.X, local.Y - reference.Y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  SceneObject& object = GetSceneObject();
  Vector2 reference = AnchorReference();
  object.SetLocalPosition({reference.X + value.X, reference.Y + value.Y, object.LocalPosition().Z});
}

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }

void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Vector2 anchored = AnchoredPosition();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 value) {
  Vector2 anchored = AnchoredPosition();
  pivot = value;
  SetAnchoredPosition(anchored);
}

void RectTransform::StretchToParent() {
  SetAnchors({0, 0}, {1, 1});
  sizeDelta = {0, 0};
  // With no offset the pivot sits at the same fraction of the parent as of the element, so the
  // edges coincide for any pivot.
  SetAnchoredPosition({0, 0});
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
  bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
  float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 anchored = AnchoredPosition();
  if (horizontal) {
    // Both anchors meet on the edge, so the parent's size drops out of Size and the size delta is
    // the size itself.
    anchorMin.X = anchorMax.X = anchor;
    sizeDelta.X = size;
    anchored.X = fromEnd ? -inset - size * (1 - pivot.X) : inset + size * pivot.X;
  } else {
    anchorMin.Y = anchorMax.Y = anchor;
    sizeDelta.Y = size;
    // Y points up, so an inset from the top counts downwards: inset 10, size 40 and pivot 0.5 give
    // -10 - 20 = -30.
    anchored.Y = fromEnd ? -inset - size * (1 - pivot.Y) : inset + size * pivot.Y;
  }
  SetAnchoredPosition(anchored);
}

Vector2 RectTransform::Size() const {
  // A parent width of 400 with anchors 0.25 and 0.75 and a delta of -20 gives 200 - 20 = 180.
  return {parentRect.Width * (anchorMax.X - anchorMin.X) + sizeDelta.X,
          parentRect.Height * (anchorMax.Y - anchorMin.Y) + sizeDelta.Y};
}

Rect RectTransform::LocalRect() const {
  Vector2 size = Size();
  return {-pivot.X * size.X, -pivot.Y * size.Y, size.X, size.Y};
}

Rect RectTransform::WorldRect() const {
  const SceneObject& object = GetSceneObject();
  Vector3 origin = object.Position();
  Vector3 scale = object.LossyScale();
  Rect local = LocalRect();
  float x0 = origin.X + local.X * scale.X;
  float x1 = origin.X + local.XMax() * scale.X;
  float y0 = origin.Y + local.Y * scale.Y;
  float y1 = origin.Y + local.YMax() * scale.Y;
  // A negative scale swaps the corners; the minimum and the absolute difference still give a
  // rectangle with non-negative width and height.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vector3 RectTransform::WorldPosition() const { return GetSceneObject().Position(); }

Vector3 RectTransform::WorldPointAt(Vector2 normalized) const {
  const SceneObject& object = GetSceneObject();
  Vector3 origin = object.Position();
  Vector3 scale = object.LossyScale();
  Rect local = LocalRect();
  return {origin.X + (local.X + local.Width * normalized.X) * scale.X,
          origin.Y + (local.Y + local.Height * normalized.Y) * scale.Y, origin.Z};
}

void RectTransform::AdoptParentRect(const Rect& newParentRect) {
  SceneObject* parent = GetSceneObject().GetParent();
  // The first adoption does not count as a re-parent, since adoptedFrom has not been set by then.
  bool reparented = hasParentRect && adoptedFrom.Get() != parent;
  if (reparented) {
    parentRect = newParentRect;
  } else {
    Vector2 anchored = AnchoredPosition();
    parentRect = newParentRect;
    SetAnchoredPosition(anchored);
  }
  adoptedFrom = Ref<SceneObject>(parent);
  hasParentRect = true;
}

void RectTransform::ForceUpdateLayout() { UiLayout::LayoutSubtree(GetSceneObject()); }

void RectTransform::Awake() { UiLayout::AdoptParentRectOf(*this); }

}  // namespace engine
