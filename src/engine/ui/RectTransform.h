// The rectangle of a UI element, laid out against its parent's rectangle the way common
// engines do it: two anchors pick a point or an area of the parent, the size delta adds to
// the anchored area, the pivot is the point of the rectangle that sits at the anchored
// position.
//
// The rectangle does not keep a position of its own. The scene object's local position is
// the position of the pivot, relative to the parent's pivot, in the parent's units; the
// anchored position is read from it. So anything that moves the object (a tween of its world
// or local position, re-parenting) moves the element, and the layout keeps the anchored
// position when the parent's rectangle changes.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

enum class RectEdge { Left, Right, Bottom, Top };

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 SizeDelta() const { return sizeDelta; }
  // Position of the pivot relative to the anchor reference point, in the parent's units.
  Vector2 AnchoredPosition() const;

  // Changing anchors or pivot keeps the anchored position, so the element moves with them.
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value) { sizeDelta = value; }
  void SetAnchoredPosition(Vector2 value);

  // Stretches the element over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();
  // Anchors the element to one edge of the parent, inset from it, with a size along that
  // axis; the other axis is left as it is. Layout groups place their children this way.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Width and height in this element's own units (before its scale).
  Vector2 Size() const;
  // The rectangle in this element's own space: the pivot is at the origin.
  Rect LocalRect() const;
  // The rectangle in world units, from the object's world position and scale.
  Rect WorldRect() const;
  // The pivot's world position (the scene object's world position).
  Vector3 WorldPosition() const;
  // The world position of a point given in 0..1 of the rectangle (0.5, 0.5 is the centre).
  Vector3 WorldPointAt(Vector2 normalized) const;

  // The parent's rectangle in the parent's space as this element last saw it. The layout
  // hands in the parent's new rectangle; the element keeps its anchored position against it.
  // After a re-parent the element keeps its local position instead, as a re-parent that
  // keeps the world placement should.
  void AdoptParentRect(const Rect& parentRect);
  const Rect& ParentRect() const { return parentRect; }

  // Lays this element and everything below it out now, against the parent's current
  // rectangle (layout groups and canvases included). Raycasts and world positions read the
  // result at once; the frame's layout pass would give the same.
  void ForceUpdateLayout();

  void Awake() override;

 private:
  Vector2 AnchorReference() const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Rect parentRect;
  Ref<SceneObject> adoptedFrom;
  bool hasParentRect = false;
};

}  // namespace engine
