// Places the active children of a container one after another along an axis, in creation
// (sibling) order, with padding and spacing. Across the axis, children are stretched to the
// container or aligned in it. Along the axis each child keeps its own size, or the children
// share the container equally. With FitToContent the container's own size along the axis
// follows its children, so a scroll view's content grows with its rows.
//
// The layout pass calls ArrangeChildren after the container's rectangle is known and before
// its children are laid out. Children that are inactive, or whose LayoutElement says
// IgnoreLayout, take no space.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class RectTransform;

enum class LayoutAxis { Horizontal, Vertical };
// Start is the top for a vertical list and the left for a horizontal one, on either axis.
enum class LayoutAlignment { Start, Center, End };

struct LayoutPadding {
  float Left = 0;
  float Right = 0;
  float Top = 0;
  float Bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutPadding Padding;
  float Spacing = 0;
  // Where the children sit along the axis when they do not fill it.
  LayoutAlignment ChildAlignment = LayoutAlignment::Start;
  // Where a child sits across the axis when it is not stretched.
  LayoutAlignment CrossAlignment = LayoutAlignment::Center;
  bool StretchChildrenAcross = true;
  bool ExpandChildrenAlong = false;
  bool FitToContent = false;
  // More than 1 lays the children out in that many columns across the axis, in the order
  // they come, row after row (a grid): each shares the room across equally, with Spacing
  // between columns as between rows, and a row is as long as its longest child. Children
  // are then always stretched across their column, and ExpandChildrenAlong does not apply.
  int Columns = 1;
  // Above 0, the columns are instead as many as the room across holds of at least this
  // width (at least one, at most MostColumns), worked out at each layout, so a resize
  // moves between one column and several at once.
  float ColumnWidth = 0;
  int MostColumns = 1;
  // The columns of a room across of that inner width (between the paddings).
  int ColumnsFor(float innerCross) const;

  LayoutAxis Axis() const { return axis; }
  void ArrangeChildren();
  // Padding, spacing and the children's sizes along the axis.
  float PreferredSizeAlong();

 protected:
  explicit LayoutGroup(LayoutAxis axis) : axis(axis) {}

 private:
  void ArrangeGrid(const std::vector<RectTransform*>& children, const Rect& bounds, int columns);

  LayoutAxis axis;
  // The room for the children taking part, their sizes and the lengths of a grid's lines,
  // kept from one layout to the next so that a layout like the last allocates nothing. Each
  // group has its own: laying out a child group never touches its parent's.
  std::vector<RectTransform*> participants;
  std::vector<float> sizes;
  std::vector<float> lines;
};

}  // namespace engine
