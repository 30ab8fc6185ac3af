/*
 * Fits a container to its children when asked, then places them in a row or column by writing
 * insets and sizes into their RectTransforms. ArrangeChildren runs PreferredSizeAlong first if
 * FitToContent is set, then reads the container's rectangle again and collects the participants
 * against it before measuring and placing them. Measuring can recurse, because a nested group that
 * fits its content is asked for its own preferred size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float Along(Vector2 value, LayoutAxis axis) { return axis == LayoutAxis::Horizontal ? value.X : value.Y; }

// The children that take part, with their rectangles told about the container's rectangle.
std::vector<RectTransform*> Participants(SceneObject& container, const Rect& containerRect) {
  // The rectangle is adopted before anything is measured, because a child with spread anchors
  // derives its Size from the parent rectangle it last saw. So PreferredSizeAlong also updates the
  // children.
  std::vector<RectTransform*> found;
  for (int i = 0; i < container.ChildCount(); ++i) {
    SceneObject& child = container.GetChild(i);
    if (child.IsDestroyed() || !child.ActiveSelf()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) continue;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->IsEnabled() && element->IgnoreLayout) continue;
    rect->AdoptParentRect(containerRect);
    found.push_back(rect);
  }
  return found;
}

float ChildSize(RectTransform& child, LayoutAxis axis) {
  SceneObject& object = child.GetSceneObject();
  // A preferred size of zero or more wins, so 0 collapses the child while a negative value falls
  // through to the sources below.
  if (auto* element = object.GetComponent<LayoutElement>(); element && element->IsEnabled()) {
    float preferred = axis == LayoutAxis::Horizontal ? element->PreferredWidth : element->PreferredHeight;
    if (preferred >= 0) return preferred;
  }
  // A nested group is asked directly because its rectangle may not be fitted yet: a container is
  // arranged before its children are laid out.
  if (auto* group = object.GetComponent<LayoutGroup>();
      group && group->IsEnabled() && group->FitToContent && group->Axis() == axis) {
    return group->PreferredSizeAlong();
  }
  return Along(child.Size(), axis);
}

float Offset(LayoutAlignment alignment, float room) {
  switch (alignment) {
    case LayoutAlignment::Start: return 0;
    case LayoutAlignment::Center: return room * 0.5f;
    case LayoutAlignment::End: return room;
  }
  return 0;
}

}  // namespace

float LayoutGroup::PreferredSizeAlong() {
  SceneObject& container = GetSceneObject();
  auto* own = container.GetComponent<RectTransform>();
  if (!own) return 0;
  std::vector<RectTransform*> children = Participants(container, own->LocalRect());
  float total = axis == LayoutAxis::Horizontal ? Padding.Left + Padding.Right : Padding.Top + Padding.Bottom;
  for (RectTransform* child : children) total += ChildSize(*child, axis);
  // Spacing counts the gaps between children: padding 10 and 10, sizes 40 and 60 and Spacing 5
  // give 125.
  if (children.size() > 1) total += Spacing * static_cast<float>(children.size() - 1);
  return total;
}

void LayoutGroup::ArrangeChildren() {
  SceneObject& container = GetSceneObject();
  auto* own = container.GetComponent<RectTransform>();
  if (!own) return;
  bool horizontal = axis == LayoutAxis::Horizontal;

  if (FitToContent) {
    float wanted = PreferredSizeAlong();
    // Adding the difference works with any anchors, since Size is the anchored area plus the size
    // delta: size 150 with delta 50 and 210 wanted gives delta 110.
    Vector2 delta = own->SizeDelta();
    Vector2 current = own->Size();
    if (horizontal) {
      delta.X += wanted - current.X;
    } else {
      delta.Y += wanted - current.Y;
    }
    own->SetSizeDelta(delta);
  }

  Rect bounds = own->LocalRect();
  std::vector<RectTransform*> children = Participants(container, bounds);
  // Leaving here keeps the unsigned size() - 1 below from wrapping around.
  if (children.empty()) return;

  float paddingStart = horizontal ? Padding.Left : Padding.Top;
  float paddingEnd = horizontal ? Padding.Right : Padding.Bottom;
  float crossStart = horizontal ? Padding.Top : Padding.Left;
  float crossEnd = horizontal ? Padding.Bottom : Padding.Right;
  float inner = (horizontal ? bounds.Width : bounds.Height) - paddingStart - paddingEnd;
  float innerCross = (horizontal ? bounds.Height : bounds.Width) - crossStart - crossEnd;
  float spacingTotal = Spacing * static_cast<float>(children.size() - 1);

  std::vector<float> sizes;
  sizes.reserve(children.size());
  for (RectTransform* child : children) {
    // Equal shares: an inner length of 320 with three children and Spacing 10 gives (320 - 20) / 3
    // = 100 each.
    sizes.push_back(ExpandChildrenAlong ? std::max(0.0f, (inner - spacingTotal) / static_cast<float>(children.size()))
                                        : ChildSize(*child, axis));
  }
  float used = spacingTotal;
  for (float size : sizes) used += size;

  RectEdge mainEdge = horizontal ? RectEdge::Left : RectEdge::Top;
  RectEdge crossEdge = horizontal ? RectEdge::Top : RectEdge::Left;
  LayoutAxis crossAxis = horizontal ? LayoutAxis::Vertical : LayoutAxis::Horizontal;
  // When the children are longer than the inner length the room is 0, so they start at the padding
  // and run over the far end whatever the alignment.
  float position = paddingStart + Offset(ChildAlignment, std::max(0.0f, inner - used));
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    if (StretchChildrenAcross) {
      child.SetInsetAndSizeFromParentEdge(crossEdge, crossStart, std::max(0.0f, innerCross));
    } else {
      float crossSize = ChildSize(child, crossAxis);
      // The room may be negative here: a child of 100 centred in 80 starts 10 before the padding
      // and overhangs both sides.
      child.SetInsetAndSizeFromParentEdge(crossEdge, crossStart + Offset(CrossAlignment, innerCross - crossSize),
                                          crossSize);
    }
    child.SetInsetAndSizeFromParentEdge(mainEdge, position, sizes[i]);
    position += sizes[i] + Spacing;
  }
}

}  // namespace engine
