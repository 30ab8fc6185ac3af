// One run of the real game, as every subcommand needs it: the data folder and the player's
// store (or a fresh in-memory store), the log file, the engine with its clock, and the
// scene built and started. The subcommands add a renderer and drive the frames.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/base/LogFile.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "game/core/Game.h"
#include "game/scene/GameScene.h"

namespace app {

struct SessionSetup {
  std::string DataDirectory;     // empty: nothing is read or written (a fresh in-memory store)
  std::string ContentDirectory;  // --sheets; empty: the content found beside the program (ContentSearch.h)
  std::string LogDirectory;      // where crafter.log goes; empty: the data folder, if there is one
  bool Dev = false;              // runs as inside the editor
  std::shared_ptr<engine::Clock> TimeSource;  // the system clock when empty
  std::uint64_t RandomSeed = 5489u;
  int ScreenWidth = 540;
  int ScreenHeight = 960;
  float ScreenDpi = 160;
  // Balance runs leave the screen out: it changes nothing of a run and costs most of a frame.
  game::ScenePresentation Presentation = game::ScenePresentation::MainScreen;
  bool Autosave = false;  // the game writes its save by itself during play (the window's game)
  // How much of a catch-up of time away each frame runs (see game::CatchUpPacing): all of it
  // at start-up unless the host draws frames for a player to watch.
  game::CatchUpPacing CatchUpPace{};
  // Opens the sound output for the engine (the window's game: engine::AudioOutput::Open).
  // Empty, as for shot and sim, the game is silent and no sound output is ever asked for.
  std::function<std::unique_ptr<engine::AudioDevice>()> OpenSound;
  game::SaveTransferHooks SaveTransfer{};  // the settings panel's Export and Import
  // The language of a start before the player chose one: the desktop's or the browser's.
  std::string FirstStartLanguage{};
};

// The pace of a catch-up behind the progress bar of a window or a page: most of a 60 Hz
// frame for the simulation, the rest for drawing it.
inline constexpr game::CatchUpPacing FramePacedCatchUp{0, 10};

class GameSession {
 public:
  struct OpenResult {
    std::unique_ptr<GameSession> Session;  // empty when the game cannot start at all
    std::string Error;                     // one line for standard error when it cannot
  };
  // Opens the data folder (when given) and the engine. The scene is built by Start.
  static OpenResult Open(const SessionSetup& setup);
  // The same with a store that the host keeps (the browser's), used when no data folder
  // is given instead of a fresh store in memory.
  static OpenResult Open(const SessionSetup& setup, std::unique_ptr<engine::PreferenceStore> hostStore);
  ~GameSession();

  engine::Engine& Engine() { return *engine; }
  // Builds the scene; the game's start-up sequence runs inside. False when it failed: the
  // message is in StartupError(), and nothing will be written to the store.
  bool Start();
  engine::Ref<game::Game> GetGame() const { return game; }
  bool StartupFailed() const;
  std::string StartupError() const;
  // A message the player must see once, such as a damaged save that was moved aside.
  const std::string& NoticeForPlayer() const { return notice; }
  // The file of the player's store in the data folder; empty without a data folder.
  const std::string& StoreFile() const { return storeFile; }
  // The store in the data folder was made at this start: it holds nothing to back up.
  bool StoreIsNew() const { return storeIsNew; }

  // Leaves the game: the exit entry runs and the store is written (unless start-up failed).
  // A game on a made-up clock (shot, sim) that has run ahead of real time leaves at real
  // time, so a save never holds a shutdown that has not happened yet. False when the save
  // failed: SaveError() says why.
  bool Quit();
  std::string SaveError() const;

 private:
  GameSession() = default;

  std::shared_ptr<engine::LogFile> logFile;
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;
  std::string notice;
  std::string storeFile;
  bool storeIsNew = false;
  std::shared_ptr<engine::Clock> timeSource;
  bool keepsASave = false;
  bool saveFailed = false;
  game::ScenePresentation presentation = game::ScenePresentation::MainScreen;
  bool autosave = false;
  game::CatchUpPacing catchUpPace;
  game::SaveTransferHooks saveTransfer;
  std::string firstStartLanguage;
  bool started = false;
};

}  // namespace app
