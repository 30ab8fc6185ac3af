/*
 * Measures the children of a container and then sets their rectangles, either in a single line or
 * in a grid. ArrangeChildren is the entry: with FitToContent it first resizes the container from
 * PreferredSizeAlong, then gathers the children again against the new rectangle, and hands over to
 * ArrangeGrid when ColumnsFor gives more than one column. Measuring goes through ChildSize, which
 * may ask a nested group for its PreferredSizeAlong, so lengths flow from inner groups outwards.
 * The member vectors are scratch space that is refilled on the way, so their contents must not be
 * relied on across calls.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float Along(Vector2 value, LayoutAxis axis) { return axis == LayoutAxis::Horizontal ? value.X : value.Y; }

// The children that take part, with their rectangles told about the container's rectangle.
void Participants(SceneObject& container, const Rect& containerRect, std::vector<RectTransform*>& found) {
  found.clear();
  for (int i = 0; i < container.ChildCount(); ++i) {
    SceneObject& child = container.GetChild(i);
    if (child.IsDestroyed() || !child.ActiveSelf()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) continue;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->IsEnabled() && element->IgnoreLayout) continue;
    // A child with stretched anchors takes its size from the parent's rectangle, so it has to
    // adopt this one before ChildSize reads it.
    rect->AdoptParentRect(containerRect);
    found.push_back(rect);
  }
}

float ChildSize(RectTransform& child, LayoutAxis axis) {
  SceneObject& object = child.GetSceneObject();
  if (auto* element = object.GetComponent<LayoutElement>(); element && element->IsEnabled()) {
    float preferred = axis == LayoutAxis::Horizontal ? element->PreferredWidth : element->PreferredHeight;
    // Zero is a valid preference and gives the child no length; only a negative value falls
    // through to the next source.
    if (preferred >= 0) return preferred;
  }
  // A nested group that fits its content is asked directly, because its own rectangle is only
  // resized once it is arranged itself, after this container. Until then its Size() could still be
  // that of the last layout.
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

// The length along the axis of each line of a grid of that many columns: its longest child.
void LineSizes(const std::vector<RectTransform*>& children, std::size_t columns, LayoutAxis axis, std::vector<float>& lines) {
  // Rounds up so that a partly filled last line counts: 7 children in 3 columns give (7 + 2) / 3 =
  // 3 lines. The division needs at least one column, which ColumnsFor guarantees.
  lines.assign((children.size() + columns - 1) / columns, 0.0f);
  for (std::size_t i = 0; i < children.size(); ++i) lines[i / columns] = std::max(lines[i / columns], ChildSize(*children[i], axis));
}

}  // namespace

int LayoutGroup::ColumnsFor(float innerCross) const {
  if (!(ColumnWidth > 0)) return std::max(Columns, 1);
  // n columns need n widths but only n - 1 spacings, so one spacing is added to the room before
  // dividing. With 500 across, ColumnWidth 150 and Spacing 10, 510 / 160 rounds down to 3 columns,
  // which take 470; a fourth would need 630.
  const int fit = static_cast<int>(std::floor((innerCross + Spacing) / (ColumnWidth + Spacing)));
  return std::clamp(fit, 1, std::max(MostColumns, 1));
}

float LayoutGroup::PreferredSizeAlong() {
  SceneObject& container = GetSceneObject();
  auto* own = container.GetComponent<RectTransform>();
  if (!own) return 0;
  Participants(container, own->LocalRect(), participants);
  const std::vector<RectTransform*>& children = participants;
  float total = axis == LayoutAxis::Horizontal ? Padding.Left + Padding.Right : Padding.Top + Padding.Bottom;
  const Rect bounds = own->LocalRect();
  const bool horizontal = axis == LayoutAxis::Horizontal;
  const float innerCross = horizontal ? bounds.Height - Padding.Top - Padding.Bottom : bounds.Width - Padding.Left - Padding.Right;
  // With one column each line holds one child, so the same sum serves lists and grids. Five
  // children 40 long in two columns, with Spacing 10 and 10 of padding in total, make 10 + 3 * 40
  // + 2 * 10 = 150.
  LineSizes(children, static_cast<std::size_t>(ColumnsFor(innerCross)), axis, lines);
  for (float line : lines) total += line;
  if (lines.size() > 1) total += Spacing * static_cast<float>(lines.size() - 1);
  return total;
}

void LayoutGroup::ArrangeGrid(const std::vector<RectTransform*>& children, const Rect& bounds, int count) {
  const bool horizontal = axis == LayoutAxis::Horizontal;
  const auto columns = static_cast<std::size_t>(count);
  const float crossStart = horizontal ? Padding.Top : Padding.Left;
  const float innerCross = (horizontal ? bounds.Height : bounds.Width) - crossStart - (horizontal ? Padding.Bottom : Padding.Right);
  // Spacing is taken off before the room is shared: 320 across in 3 columns with Spacing 10 gives
  // cells of 100, starting at 0, 110 and 220 after the padding. Too little room gives 0, not a
  // negative width.
  const float cell = std::max(0.0f, (innerCross - Spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns));
  LineSizes(children, columns, axis, lines);
  const RectEdge mainEdge = horizontal ? RectEdge::Left : RectEdge::Top;
  const RectEdge crossEdge = horizontal ? RectEdge::Top : RectEdge::Left;
  float position = horizontal ? Padding.Left : Padding.Top;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t column = 0; column < columns && line * columns + column < children.size(); ++column) {
      RectTransform& child = *children[line * columns + column];
      child.SetInsetAndSizeFromParentEdge(crossEdge, crossStart + static_cast<float>(column) * (cell + Spacing), cell);
      child.SetInsetAndSizeFromParentEdge(mainEdge, position, ChildSize(child, axis));
    }
    position += lines[line] + Spacing;
  }
}

void LayoutGroup::ArrangeChildren() {
  SceneObject& container = GetSceneObject();
  auto* own = container.GetComponent<RectTransform>();
  if (!own) return;
  bool horizontal = axis == LayoutAxis::Horizontal;

  if (FitToContent) {
    float wanted = PreferredSizeAlong();
    Vector2 delta = own->SizeDelta();
    Vector2 current = own->Size();
    if (horizontal) {
      // The size delta comes on top of the anchored area, so it is changed by the difference and
      // not set to the wanted length. A delta of -20 on a current width of 300 becomes 100 when
      // 420 is wanted, whatever the anchors are.
      delta.X += wanted - current.X;
    } else {
      delta.Y += wanted - current.Y;
    }
    own->SetSizeDelta(delta);
  }

  Rect bounds = own->LocalRect();
  // PreferredSizeAlong filled this list against the rectangle before the resize, so the children
  // must adopt the new one here.
  Participants(container, bounds, participants);
  const std::vector<RectTransform*>& children = participants;
  // Below this point the count is at least 1; the unsigned size() - 1 and the division by size()
  // depend on it.
  if (children.empty()) return;
  const float across = horizontal ? bounds.Height - Padding.Top - Padding.Bottom : bounds.Width - Padding.Left - Padding.Right;
  if (const int columns = ColumnsFor(across); columns > 1) {
    ArrangeGrid(children, bounds, columns);
    return;
  }

  float paddingStart = horizontal ? Padding.Left : Padding.Top;
  float paddingEnd = horizontal ? Padding.Right : Padding.Bottom;
  float crossStart = horizontal ? Padding.Top : Padding.Left;
  float crossEnd = horizontal ? Padding.Bottom : Padding.Right;
  float inner = (horizontal ? bounds.Width : bounds.Height) - paddingStart - paddingEnd;
  float innerCross = (horizontal ? bounds.Height : bounds.Width) - crossStart - crossEnd;
  float spacingTotal = Spacing * static_cast<float>(children.size() - 1);

  sizes.clear();
  for (RectTransform* child : children) {
    sizes.push_back(ExpandChildrenAlong ? std::max(0.0f, (inner - spacingTotal) / static_cast<float>(children.size()))
                                        : ChildSize(*child, axis));
  }
  float used = spacingTotal;
  for (float size : sizes) used += size;

  RectEdge mainEdge = horizontal ? RectEdge::Left : RectEdge::Top;
  RectEdge crossEdge = horizontal ? RectEdge::Top : RectEdge::Left;
  LayoutAxis crossAxis = horizontal ? LayoutAxis::Vertical : LayoutAxis::Horizontal;
  // When the children overflow, the spare room counts as 0, so they start at the leading padding
  // whatever the alignment.
  float position = paddingStart + Offset(ChildAlignment, std::max(0.0f, inner - used));
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    if (StretchChildrenAcross) {
      child.SetInsetAndSizeFromParentEdge(crossEdge, crossStart, std::max(0.0f, innerCross));
    } else {
      float crossSize = ChildSize(child, crossAxis);
      // The room is not limited to 0 here: a centred child of 140 in 100 across starts 20 before
      // the padding and overhangs equally on both sides.
      child.SetInsetAndSizeFromParentEdge(crossEdge, crossStart + Offset(CrossAlignment, innerCross - crossSize),
                                          crossSize);
    }
    child.SetInsetAndSizeFromParentEdge(mainEdge, position, sizes[i]);
    position += sizes[i] + Spacing;
  }
}

}  // namespace engine
