// The player's store in a data folder, opened for a game session: the folder checks, the
// lock and a damaged save moved aside (engine/storage/PlayerStore.h), in the few words the
// session needs. Builds without data folders (the browser's) put their own in its place.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace app {

struct DataFolderStore {
  std::unique_ptr<engine::PreferenceStore> Store;  // empty: the game must not start
  std::string Error;                               // one line for standard error then
  std::string Notice;                              // a damaged save was moved aside; for the player
  std::string StoreFile;                           // the store's file, every link resolved
  bool NewStore = false;                           // made by this opening: nothing to back up yet
};

DataFolderStore OpenDataFolderStore(const std::string& folder);

}  // namespace app
