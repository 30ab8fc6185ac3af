/*
 * A placement must first meet the minimum size and then lie inside a single display; touching the
 * display's edge still counts, a window spanning two displays does not, and an empty list gives
 * false.
 */
#include "engine/render/WindowPlacement.h"

namespace engine {

bool PlacementFits(const WindowPlacement& placement, const std::vector<Rect>& displays, int minimumWidth,
                   int minimumHeight) {
  if (placement.Width < minimumWidth || placement.Height < minimumHeight) return false;
  for (const Rect& display : displays) {
    const bool inside = placement.X >= display.X && placement.Y >= display.Y &&
                        placement.X + placement.Width <= display.X + display.Width &&
                        placement.Y + placement.Height <= display.Y + display.Height;
    if (inside) return true;
  }
  return false;
}

}  // namespace engine
