/*
 * Each frame the bot's enabled flag is copied into the group's alpha, and a missing game counts as
 * a bot that is not playing.
 */
#include "game/ui/BotMark.h"

#include "engine/ui/CanvasGroup.h"
#include "game/core/Game.h"

namespace game {

void BotMark::Start() {
  if (engine::CanvasGroup* group = Group.Get()) {
    group->Interactable = false;
    group->BlocksRaycasts = false;
  }
  Update();
}

void BotMark::Update() {
  const game::Game* game = Game.Get();
  Show(game && game->Bot.Enabled);
}

void BotMark::Show(bool playing) {
  shown = playing;
  if (engine::CanvasGroup* group = Group.Get()) group->Alpha = playing ? 1.0f : 0.0f;
}

}  // namespace game
