#include "engine/ui/UiTweens.h"

#include "engine/render/WorldSprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Tween UiTweens::Fade(CanvasGroup& group, float endAlpha, float durationSeconds) {
  CanvasGroup* target = &group;
  return Tweens::To(
      group, [target] { return target->Alpha; }, [target](float value) { target->Alpha = value; }, endAlpha,
      durationSeconds);
}

Tween UiTweens::Fade(Graphic& graphic, float endAlpha, float durationSeconds) {
  Graphic* target = &graphic;
  return Tweens::To(
      graphic, [target] { return target->Color.A; }, [target](float value) { target->Color.A = value; }, endAlpha,
      durationSeconds);
}

Tween UiTweens::ColorTo(Graphic& graphic, Color end, float durationSeconds) {
  Graphic* target = &graphic;
  return Tweens::To(
      graphic, [target] { return target->Color; }, [target](Color value) { target->Color = value; }, end,
      durationSeconds);
}

Tween UiTweens::Fade(WorldSprite& sprite, float endAlpha, float durationSeconds) {
  WorldSprite* target = &sprite;
  return Tweens::To(
      sprite, [target] { return target->Color.A; }, [target](float value) { target->Color.A = value; }, endAlpha,
      durationSeconds);
}

Tween UiTweens::ColorTo(WorldSprite& sprite, Color end, float durationSeconds) {
  WorldSprite* target = &sprite;
  return Tweens::To(
      sprite, [target] { return target->Color; }, [target](Color value) { target->Color = value; }, end,
      durationSeconds);
}

}  // namespace engine
