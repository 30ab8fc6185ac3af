// Where a window stands on the desktop, in points, and whether a remembered place still
// suits the displays that are connected now: a window put back on a monitor that has since
// been unplugged would open out of sight.
#pragma once

#include <vector>

#include "engine/scene/Math.h"

namespace engine {

struct WindowPlacement {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// True when the placement is at least the minimum size and lies wholly on one display.
bool PlacementFits(const WindowPlacement& placement, const std::vector<Rect>& displays, int minimumWidth,
                   int minimumHeight);

}  // namespace engine
