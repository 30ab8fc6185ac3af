// Fades and colour tweens of the UI pieces. A graphic and a world sprite both carry their
// tint in a Color field, so one pair of tweens serves both.
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WorldSprite.h"

namespace engine {

namespace {

// The alpha of the target's Color towards endAlpha; the other channels stay.
template <typename Tinted>
Tween FadeColor(Tinted& tinted, float endAlpha, float durationSeconds) {
  Tinted* target = &tinted;
  return Tweens::To(
      tinted, [target] { return target->Color.A; }, [target](float value) { target->Color.A = value; }, endAlpha,
      durationSeconds);
}

// The target's whole Color towards end.
template <typename Tinted>
Tween TweenColor(Tinted& tinted, Color end, float durationSeconds) {
  Tinted* target = &tinted;
  return Tweens::To(
      tinted, [target] { return target->Color; }, [target](Color value) { target->Color = value; }, end,
      durationSeconds);
}

}  // namespace

Tween UiTweens::Fade(CanvasGroup& group, float endAlpha, float durationSeconds) {
  CanvasGroup* target = &group;
  return Tweens::To(
      group, [target] { return target->Alpha; }, [target](float value) { target->Alpha = value; }, endAlpha,
      durationSeconds);
}

Tween UiTweens::Fade(Graphic& graphic, float endAlpha, float durationSeconds) {
  return FadeColor(graphic, endAlpha, durationSeconds);
}

Tween UiTweens::ColorTo(Graphic& graphic, Color end, float durationSeconds) {
  return TweenColor(graphic, end, durationSeconds);
}

Tween UiTweens::Fade(WorldSprite& sprite, float endAlpha, float durationSeconds) {
  return FadeColor(sprite, endAlpha, durationSeconds);
}

Tween UiTweens::ColorTo(WorldSprite& sprite, Color end, float durationSeconds) {
  return TweenColor(sprite, end, durationSeconds);
}

}  // namespace engine
