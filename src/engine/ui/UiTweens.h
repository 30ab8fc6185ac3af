// Fades and colour tweens of the UI toolkit's pieces, on the tween library's generic value
// tweens. Each tween's target is the component it changes, so Tweens::Kill(component) stops
// it, and it ends by itself when the component is destroyed.
#pragma once

#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class WorldSprite;

class UiTweens {
 public:
  // The group's alpha towards endAlpha.
  static Tween Fade(CanvasGroup& group, float endAlpha, float durationSeconds);
  // The alpha of an image's or a label's colour; the other channels stay.
  static Tween Fade(Graphic& graphic, float endAlpha, float durationSeconds);
  static Tween ColorTo(Graphic& graphic, Color end, float durationSeconds);
  // The alpha of a world sprite's colour, as the currency spray fades its icons.
  static Tween Fade(WorldSprite& sprite, float endAlpha, float durationSeconds);
  static Tween ColorTo(WorldSprite& sprite, Color end, float durationSeconds);
};

}  // namespace engine
