// The screen the game is shown on: size in pixels, density and the safe area that no
// notch or rounded corner covers.
#pragma once

#include "engine/scene/Math.h"

namespace engine {

struct Screen {
  int Width = 540;
  int Height = 960;
  float Dpi = 160;
  // In pixels, origin at the lower-left corner. Zero size means the whole screen.
  Rect SafeArea;
  // No text is drawn smaller than this many pixels (0: no floor). A window sets it from its
  // density, so that a layout scaled down onto a small screen keeps every text readable.
  float MinimumTextPixels = 0;

  Rect GetSafeArea() const {
    if (SafeArea.Width <= 0 || SafeArea.Height <= 0) {
      return {0, 0, static_cast<float>(Width), static_cast<float>(Height)};
    }
    return SafeArea;
  }
};

}  // namespace engine
