// Opening the player's store in the data folder, with everything that can be wrong with a
// folder on a real machine: a folder that cannot be made or written, a second running copy
// of the game on the same folder, and a store file that was damaged from outside. Nothing
// the player had is ever deleted: a damaged file is moved aside under a time-stamped name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFiles.h"

namespace engine {

enum class PlayerStoreStatus {
  Opened,              // the store opened as it was (or new, on a first run); no message
  RecoveredFromDamage, // the old file could not be read; it was moved aside and what could be read
                       // of it, else the newest backup that reads, else nothing began the new store
  InUse,               // another running copy holds the folder; nothing was touched
  Unusable,            // the folder or the file cannot be made, written or opened
  Incompatible,        // a store of a newer version or shape; it was left exactly as it was
};

struct PlayerStoreResult {
  PlayerStoreStatus Status = PlayerStoreStatus::Unusable;
  // The open store, holding the folder's lock for as long as it lives. Empty for InUse and
  // Unusable: the game must not start then.
  std::unique_ptr<SqlitePreferenceStore> Store;
  // One line for the player (to log and to show), empty when Opened.
  std::string Message;
  // Where a damaged file now is (RecoveredFromDamage), otherwise empty.
  std::string KeptDamagedFile;
  // The backup that took a damaged save's place when nothing of it could be read back: the
  // newest one that reads. Empty when none did (a new game) or none was needed.
  std::string RestoredBackup;
  // For RecoveredFromDamage: how many values were read back from the damaged file into the
  // new store, and the keys that could not be.
  int RecoveredKeyCount = 0;
  std::vector<std::string> LostKeys;
  // The backup made before a store of an earlier version was brought up to date, if it was.
  std::string MigrationBackup;
  // Copies of the store and its journal made before an unfinished save was played back.
  std::vector<std::string> KeptBeforePlayback;
  // SQLite's or the system's own words on what went wrong, for the log; may be empty.
  std::string Reason;

  bool CanStart() const { return Store != nullptr; }
};

// The file names inside the data folder.
inline constexpr const char* PlayerStoreFileName = "preferences.sqlite";
inline constexpr const char* PlayerStoreLockFileName = "preferences.lock";

// Makes the folder if needed, claims it with an advisory lock, checks that it can be written
// and opens the store in it. The clock stamps the name of a damaged file that is moved aside
// (UTC, for example preferences.sqlite.damaged-20261222T215100Z); it must be the real clock
// whenever the folder is a player's. A store that is a link is followed: the lock is taken on
// the folder the real file is in, so two folders linking to one file are one claim.
PlayerStoreResult OpenPlayerStore(const std::string& dataDirectory, const Clock& clock);
PlayerStoreResult OpenPlayerStore(const std::string& dataDirectory);

}  // namespace engine
