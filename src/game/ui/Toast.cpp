/*
 * Runs one countdown, secondsLeft, that Show sets and Update turns into the group's alpha.
 */
#include "game/ui/Toast.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace game {

void Toast::Start() {
  // Show may have run before Start; its text then stays visible.
  SetAlpha(secondsLeft > 0 ? 1.0f : 0.0f);
  if (engine::CanvasGroup* group = Group.Get()) {
    group->Interactable = false;
    group->BlocksRaycasts = false;
  }
}

void Toast::Show(const std::string& text) {
  shownText = text;
  if (engine::Label* label = Text.Get()) label->Text = text;
  secondsLeft = ShownSeconds + FadeSeconds;
  SetAlpha(1);
}

void Toast::Update() {
  if (secondsLeft <= 0) return;
  // Unscaled: a hint must go away also while the game's time is slowed or stopped.
  secondsLeft -= engine::Engine::Current().GetTime().UnscaledDeltaTime;
  if (secondsLeft <= 0) {
    secondsLeft = 0;
    shownText.clear();
  }
  // The clamp holds alpha at 1 until the last 0.4 s; with 0.2 s left it is 0.5.
  SetAlpha(Fades ? std::clamp(secondsLeft / FadeSeconds, 0.0f, 1.0f) : (secondsLeft > 0 ? 1.0f : 0.0f));
}

void Toast::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = Group.Get()) group->Alpha = alpha;
}

}  // namespace game
