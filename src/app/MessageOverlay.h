// A message the player must read, drawn over everything else: a start-up that failed, a
// damaged save that was moved aside, or an edited sheet that does not load. It has its own canvas, so it needs nothing of the
// game's screen, which may not exist when start-up failed.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

enum class MessageKind {
  Fatal,   // covers the whole screen and stays
  Notice,  // a panel the player closes with its button
  Banner,  // a strip along the top that leaves the game playable under it
};

void ShowMessageOverlay(engine::Scene& scene, const std::string& title, const std::string& message, MessageKind kind);

}  // namespace app
