// The game's scene, the part that is not screen layout: the "Game" object with its
// Configurations (the sheets from a content folder), Economy and Game wired together, and
// the offline-progress dialog. Everything is made inside one build scope, so the
// components wake, in creation order, only after every field is set; Game, made last,
// runs the start-up sequence then.
#pragma once

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "game/core/Game.h"
#include "game/scene/SaveTransferHooks.h"

namespace game {

// What the scene presents. A headless balance run leaves out the main screen, its dialogs
// and the effects: none of them changes the game's state, and refreshing a screen that
// nobody sees would take almost all of such a run's time.
enum class ScenePresentation { MainScreen, None };

struct GameSceneOptions {
  // The folder with sheets/ and sprites/; the engine's resources are pointed at it. Empty:
  // the folder the engine's resources already use.
  std::string ContentDirectory;
  ScenePresentation Presentation = ScenePresentation::MainScreen;
  // Whether the game writes its save by itself during play (see Autosave). Only the window's
  // game does: shot and sim run on made-up clocks, and tests count their own saves.
  bool Autosave = false;
  // How much of a catch-up of time away each frame runs; unlimited: all of it at start-up.
  CatchUpPacing CatchUpPace{};
  // What the settings panel's Export and Import do; empty where there is no such thing.
  SaveTransferHooks SaveTransfer{};
  // The language of a start before the player chose one (the desktop's locale, the
  // browser's language); English when empty or not on offer.
  std::string FirstStartLanguage{};
};

// Builds the scene into the engine's scene and returns its Game, already started (or
// marked as failed, see Game::StartupFailed). The game's exit entry becomes a quit handler.
engine::Ref<Game> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);
engine::Ref<Game> BuildGameScene(engine::Engine& engine);

}  // namespace game
