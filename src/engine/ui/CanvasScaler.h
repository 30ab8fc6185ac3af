// Maps a reference layout onto the window: the canvas is laid out as if the screen had the
// reference resolution, stretched to match the window's width, its height, or a blend of
// the two (in log space, so halving one and doubling the other cancel out).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  Vector2 ReferenceResolution{1080, 1920};
  // 0 matches the width, 1 the height.
  float MatchWidthOrHeight = 0;

  // Screen pixels per layout unit for a screen.
  float ScaleFactorFor(const Screen& screen) const {
    if (ReferenceResolution.X <= 0 || ReferenceResolution.Y <= 0 || screen.Width <= 0 || screen.Height <= 0) return 1;
    float logWidth = std::log2(static_cast<float>(screen.Width) / ReferenceResolution.X);
    float logHeight = std::log2(static_cast<float>(screen.Height) / ReferenceResolution.Y);
    float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
  }
};

}  // namespace engine
