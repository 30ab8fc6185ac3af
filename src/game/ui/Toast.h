// Toast: a short line of text that appears over the screen for a few seconds and fades,
// for a hint the player asked for by pressing something that cannot act yet (a locked tab).
// It never takes presses, so it never stands in the way of what lies beneath it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace game {

class Toast : public engine::Component {
 public:
  // How long the text stays fully shown, then how long it takes to fade away.
  static constexpr float ShownSeconds = 3.0f;
  static constexpr float FadeSeconds = 0.4f;

  // Set in the scene.
  engine::Ref<engine::Label> Text;
  engine::Ref<engine::CanvasGroup> Group;
  // False for a player who asked for less motion: the text is then shown still for as long
  // as it would have been in all, and goes at once instead of fading.
  bool Fades = true;

  // Shows the text from now on for ShownSeconds, replacing any text still shown.
  void Show(const std::string& text);
  bool IsShown() const { return secondsLeft > 0; }
  const std::string& ShownText() const { return shownText; }

  void Start() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);

  float secondsLeft = 0;
  std::string shownText;
};

}  // namespace game
