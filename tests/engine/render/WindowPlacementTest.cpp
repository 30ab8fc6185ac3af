/*
 * Checks which window rectangles PlacementFits accepts for a given set of displays and a minimum
 * size of 360 x 640, using a table of positions and one call with no displays.
 */
#include "engine/render/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Two monitors side by side: a laptop's 1920 x 1080 and a portrait 1080 x 1920 to its right.
const std::vector<Rect> Displays = {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}};

struct Case {
  const char* Why;
  WindowPlacement Placement;
  bool Fits;
};

// Placements are x, y, width, height. Edges may touch: 0 + 1920 fits a display 1920 wide. The
// straddling window ends at 1700 + 540 = 2240, past the first display's 1920, and the hanging one
// at 400 + 960 = 1360, below 1080.
constexpr Case Cases[] = {
    {"the default window in the middle of the first display", {690, 60, 540, 960}, true},
    {"a tall window on the portrait display", {2000, 100, 900, 1600}, true},
    {"exactly the whole first display", {0, 0, 1920, 1080}, true},
    {"the minimum size itself", {10, 10, 360, 640}, true},
    {"narrower than the minimum", {10, 10, 359, 640}, false},
    {"shorter than the minimum", {10, 10, 360, 639}, false},
    {"on a display that is no longer connected", {3200, 100, 540, 960}, false},
    {"straddling both displays", {1700, 50, 540, 960}, false},
    {"hanging below the first display", {100, 400, 540, 960}, false},
    {"above the top of every display", {100, -20, 540, 960}, false},
};

}  // namespace

TEST(WindowPlacement, FitsOnlyWhollyOnOneDisplayAndNotBelowTheMinimum) {
  for (const Case& test : Cases) {
    EXPECT_EQ(PlacementFits(test.Placement, Displays, 360, 640), test.Fits) << test.Why;
  }
  EXPECT_FALSE(PlacementFits({0, 0, 540, 960}, {}, 360, 640)) << "no display at all";
}
