/*
 * Sets up in one constructor pass: an emptied folder, the store in it, an engine that takes the
 * store over, the scene built on that engine, then the progress, one frame and a save.
 */
#include "LateGameOnDisk.h"

#include <unistd.h>

#include <utility>

#include "engine/BuildConfig.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace bench {

namespace fs = std::filesystem;

LateGameOnDisk::LateGameOnDisk(const std::string& name)
    : folder(fs::temp_directory_path() / ("crafter-bench-" + name + "-" + std::to_string(::getpid()))) {
  fs::remove_all(folder);
  engine::PlayerStoreResult opened = engine::OpenPlayerStore(folder.string());
  // Returning here leaves engine null, which is what Ready() tests, so GetEngine() and GetGame()
  // must not be used after it.
  if (!opened.CanStart()) {
    error = opened.Message;
    return;
  }
  // Read before the store is moved into the options below.
  storeFile = opened.Store->Path();
  engine::EngineOptions options;
  options.TimeSource = std::make_shared<engine::FakeClock>();
  options.Preferences = std::move(opened.Store);
  options.ContentDirectory = engine::build::ContentDirectory;
  engine = std::make_unique<engine::Engine>(std::move(options));
  game::GameSceneOptions scene;
  scene.Presentation = game::ScenePresentation::None;
  game = game::BuildGameScene(*engine, scene);
  for (auto& generator : game->GeneratorsList) {
    generator->SetCurrentLevel(50);
    generator->SetManaged(true);
  }
  auto& account = game->Economy->Account;
  for (auto it = account.begin(); it != account.end(); ++it) it.value() = 1e12;
  engine->RunFrame(1.0 / 60);
  game->SaveAndWrite();
}

LateGameOnDisk::~LateGameOnDisk() {
  engine.reset();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace bench
