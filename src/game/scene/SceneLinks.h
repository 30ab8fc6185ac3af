// SceneLinks: where the model and the screen meet. The model (Game, Economy, the bot and
// the generators) emits what happened; the screen's parts listen. This is the one place
// that connects them, so neither side needs to know the other is there: the model runs the
// same with no screen at all (a headless balance run), and the screen can change freely.
//
// The component holds the connections, so they end with the scene. Every listener is also
// held by Ref, so a part of the screen destroyed during a frame is never called again.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/scene/SaveTransferHooks.h"

namespace game {

class Autosave;
class Game;
class PlayerSettings;
struct MainScreen;
struct EffectsSceneParts;

class SceneLinks : public engine::Component {
 public:
  std::vector<engine::Connection> Connections;
};

// Connects the main screen and the effects to the game, before the game wakes: start-up
// builds the screen, offline progress fills and opens its dialog, a sale starts the money's
// flight, the bot's purchases get their rows, the statistics panel reads the player's figures,
// and the screen and the dialog are handed the tutorial's state. The connections go into links.
void ConnectScreenToGame(Game& game, const MainScreen& screen, const EffectsSceneParts& effects, SceneLinks& links);

// Gives the game its sounds: a tap for any press of a button, a chime for any dialog that
// opens, coins for a sale, a purchase's and a milestone's own sounds (see SoundCues).
void ConnectSounds(Game& game, const EffectsSceneParts& effects, SceneLinks& links);

// Fills the settings panel with the player's settings and applies each choice at once: the
// text size to every canvas, less motion to the tweens and the money's flight, the sound
// switch and volume to the engine's sound player. The notation applies itself.
void ConnectSettings(PlayerSettings& settings, const MainScreen& screen, const EffectsSceneParts& effects,
                     SceneLinks& links);

// Adds the save's rows to the settings panel: the autosave interval (applied at once to the
// game's autosave, when it has one), Export and Import, which run the hooks and show their
// line in the hint.
void ConnectSaveRows(const MainScreen& screen, engine::Ref<Autosave> autosave, const SaveTransferHooks& hooks);

}  // namespace game
