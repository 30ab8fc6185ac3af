// The tab button's alert and the marker wiggle.
#include "game/ui/TabButton.h"

#include "engine/tween/Tweens.h"

namespace game {

void TabButton::SetAlert(bool alert) {
  const bool shown = IsCurrentTab && IsCurrentTab();
  const bool effective = alert && !shown;
  if (effective == alerting) return;
  alerting = effective;
  if (engine::SceneObject* marker = AlertIcon.Get()) marker->SetActive(effective);
  if (!effective) return;
  if (engine::RectTransform* rect = AlertIconRect.Get()) {
    AlertWiggleSequence = RestartWiggle(AlertWiggleSequence, *rect, AlertWaitSeconds);
  }
}

engine::Sequence TabButton::RestartWiggle(engine::Sequence& running, engine::RectTransform& marker,
                                          float waitSeconds) {
  engine::SceneObject& object = marker.GetSceneObject();
  // The old wiggle is completed rather than dropped: a wiggle stopped mid-swing would leave
  // the marker off its place, and every later wiggle would swing around the wrong point.
  // Completing it only puts the marker back where it rests; it has no completion action.
  running.Kill(true);
  engine::Tweens::Kill(object);
  engine::Tweens::Kill(marker);
  engine::Sequence wiggle = engine::Tweens::NewSequence();
  wiggle.Append(engine::Tweens::PunchPosition(object, {0, 15, 0}, WiggleSeconds, 10, 1))
      .PrependInterval(waitSeconds)
      .SetLoops(-1)
      .SetTarget(object);
  return wiggle;
}

}  // namespace game
