// A late game saved in a data folder of its own on the machine's temporary disk: the store and
// the game the window runs, every generator at level 50 and automated, every balance at 1e12,
// saved once so that the store's pages exist. The benchmarks of writing the save and of copying
// it measure on this one game, so their figures speak of the same store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"

namespace game {
class Game;
}

namespace bench {

class LateGameOnDisk {
 public:
  // Name tells the folder apart from other benchmarks' (with the process id beside it).
  explicit LateGameOnDisk(const std::string& name);
  // The game is gone before its folder is removed, so nothing writes into a removed folder.
  ~LateGameOnDisk();
  LateGameOnDisk(const LateGameOnDisk&) = delete;
  LateGameOnDisk& operator=(const LateGameOnDisk&) = delete;

  // False when the store could not be opened; Error then says why.
  bool Ready() const { return engine != nullptr; }
  const std::string& Error() const { return error; }

  engine::Engine& GetEngine() { return *engine; }
  game::Game& GetGame() { return *game; }
  const std::filesystem::path& Folder() const { return folder; }
  const std::string& StoreFile() const { return storeFile; }

 private:
  std::filesystem::path folder;
  std::string storeFile;
  std::string error;
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;
};

}  // namespace bench
