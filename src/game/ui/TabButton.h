// The button of one tab of the main screen, with an alert marker that wiggles every few
// seconds while the tab has something the player can buy. The button of the tab being shown
// never alerts: the player is already looking at it.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TabButton : public engine::Component {
 public:
  // The still wait before each wiggle of the marker; with the wiggle one loop is 4 s.
  static constexpr float AlertWaitSeconds = 3.5f;
  static constexpr float WiggleSeconds = 0.5f;

  // Set in the template.
  engine::Ref<engine::RectTransform> Root;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Button> Button;
  // Lies over the button while its tab is locked and takes the presses the locked button
  // cannot, so the player learns what opens the tab. Optional.
  engine::Ref<engine::Button> LockedButton;
  engine::Ref<engine::SceneObject> AlertIcon;
  engine::Ref<engine::RectTransform> AlertIconRect;
  // Set by the main screen when it makes the button: whether this is the shown tab's button.
  // Without it the button never counts as the shown one.
  std::function<bool()> IsCurrentTab;

  // The running wiggle, if any.
  engine::Sequence AlertWiggleSequence;

  // Shows or hides the marker; switching it on starts a fresh wiggle. Switching it off only
  // hides the marker, and the wiggle goes on unseen until the next switch on replaces it.
  void SetAlert(bool alert);
  bool IsAlerting() const { return alerting; }

  // Replaces the wiggle in running with a new endless one on marker: a still wait, then a
  // short upward punch of its position, loop after loop. Shared with the tabs' own alert
  // markers, which wait a little longer.
  static engine::Sequence RestartWiggle(engine::Sequence& running, engine::RectTransform& marker, float waitSeconds);

 private:
  bool alerting = false;
};

}  // namespace game
