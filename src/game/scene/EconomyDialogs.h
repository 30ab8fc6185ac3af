// EconomyDialogs: the dialogs of the long game, built with the screen's other dialogs: the
// prestige shop (its rows and their layout) and the list of goals.
#pragma once

#include "engine/scene/Math.h"
#include "game/scene/ScreenArt.h"

namespace engine {
class Scene;
}

namespace game {

class AchievementsPanel;
class ShopPanel;

// The dialog's object name, and the one of a boost's row (followed by its id).
inline constexpr const char* ShopDialogName = "ShopDialog";
inline constexpr const char* AchievementsDialogName = "AchievementsDialog";

ShopPanel& BuildShopDialog(engine::Scene& scene, const ScreenArt& art);
AchievementsPanel& BuildAchievementsDialog(engine::Scene& scene, const ScreenArt& art);

}  // namespace game
