// BotMark: a small mark over the screen while the balance bot plays in the window, so that
// a player who pressed F2 by chance sees at once who is buying, and which key stops it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class Game;

class BotMark : public engine::Component {
 public:
  static constexpr const char* CaptionId = "bot.playing";

  // Set in the scene: the group that shows and hides the mark. It never takes presses.
  engine::Ref<engine::CanvasGroup> Group;
  // The game whose balance bot the mark follows, handed in by the scene.
  engine::Ref<game::Game> Game;

  bool IsShown() const { return shown; }

  void Start() override;
  // Follows the running game's bot, whoever switched it: F2, --autoplay or a test.
  void Update() override;

 private:
  void Show(bool playing);

  bool shown = false;
};

}  // namespace game
