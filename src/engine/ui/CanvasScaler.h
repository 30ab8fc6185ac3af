// Maps a reference layout onto the window. Either the canvas is laid out as if the screen
// had the reference resolution, stretched to match the window's width, its height, or a
// blend of the two (in log space, so halving one and doubling the other cancel out); or it
// is a column: the reference layout fits inside the window whichever way the window is
// shaped, keeps at most the reference width, takes the window's whole height, and stands
// in the middle of a window that is wider than the column. A column on a screen too short to
// show the reference height at a readable size (a phone held sideways) grows its layout
// instead and becomes shorter than the reference, down to a height the layout still works in.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Column };

class CanvasScaler : public Component {
 public:
  Vector2 ReferenceResolution{1080, 1920};
  ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height (MatchWidthOrHeight only).
  float MatchWidthOrHeight = 0;
  // A column in a window wider than WideFromAspect (width to height) may grow to this
  // width instead of the reference width, so that a desktop window is used across; 0 keeps
  // the column at the reference width in every window.
  float WideMaximumWidth = 0;
  float WideFromAspect = 4.0f / 3.0f;
  // The layout's smallest text, in layout units: a column's scale never falls so low that it
  // comes out under the screen's MinimumTextPixels, as long as the column keeps its reference
  // width and at least ShortestHeight units of height. 0 leaves the column as it is.
  float SmallestTextUnits = 0;
  float ShortestHeight = 0;

  // Screen pixels per layout unit for a screen.
  float ScaleFactorFor(const Screen& screen) const {
    if (ReferenceResolution.X <= 0 || ReferenceResolution.Y <= 0 || screen.Width <= 0 || screen.Height <= 0) return 1;
    const float widthScale = static_cast<float>(screen.Width) / ReferenceResolution.X;
    const float heightScale = static_cast<float>(screen.Height) / ReferenceResolution.Y;
    if (MatchMode == ScreenMatchMode::Column) {
      const float fitted = std::min(widthScale, heightScale);
      if (SmallestTextUnits <= 0 || screen.MinimumTextPixels <= 0) return fitted;
      const float readable = screen.MinimumTextPixels / SmallestTextUnits;
      const float shortest = ShortestHeight > 0 ? static_cast<float>(screen.Height) / ShortestHeight : heightScale;
      return std::max(fitted, std::min({readable, widthScale, shortest}));
    }
    float logWidth = std::log2(widthScale);
    float logHeight = std::log2(heightScale);
    float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
  }

  // The canvas's size in layout units for a screen: the whole screen, or the column.
  Vector2 CanvasSizeFor(const Screen& screen) const {
    const float scale = ScaleFactorFor(screen);
    Vector2 size{screen.Width / scale, screen.Height / scale};
    if (MatchMode == ScreenMatchMode::Column) {
      const bool wide = WideMaximumWidth > ReferenceResolution.X &&
                        static_cast<float>(screen.Width) > WideFromAspect * static_cast<float>(screen.Height);
      size.X = std::min(size.X, wide ? WideMaximumWidth : ReferenceResolution.X);
    }
    return size;
  }

  // Where the canvas lies on a screen, in pixels from the lower-left corner.
  Rect PixelRectFor(const Screen& screen) const {
    const float scale = ScaleFactorFor(screen);
    const Vector2 size = CanvasSizeFor(screen);
    const float width = size.X * scale;
    const float height = size.Y * scale;
    return {(screen.Width - width) / 2, (screen.Height - height) / 2, width, height};
  }
};

}  // namespace engine
