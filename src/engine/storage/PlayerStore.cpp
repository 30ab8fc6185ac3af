#include "engine/storage/PlayerStore.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/StoreFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Room for a save and its journal on top of what the store holds already: a disk that cannot
// take this much fails every save, so it fails the start instead.
constexpr long long WriteCheckBytes = 64 * 1024;

PlayerStoreResult Refuse(PlayerStoreStatus status, std::string message, std::string reason = "") {
  PlayerStoreResult result;
  result.Status = status;
  result.Message = std::move(message);
  result.Reason = std::move(reason);
  return result;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The store's file with every link resolved, so that the lock and the journal belong to the
// real file whichever folder leads to it.
std::string ResolveStore(const std::string& given, const std::string& folder, std::error_code& error) {
  if (fs::exists(given, error)) return fs::canonical(given, error).string();
  error.clear();
  return (fs::canonical(folder, error) / PlayerStoreFileName).string();
}

// Claims the folder: the folder itself (which cannot be deleted from under a running game),
// then the lock file that earlier versions of the game lock. Empty when both are held.
std::optional<PlayerStoreResult> Claim(const std::string& folder, const std::string& shownFolder,
                                       std::vector<FileLock>& held) {
  FileLock candidates[] = {FileLock::TryAcquireFolder(folder),
                           FileLock::TryAcquire((fs::path(folder) / PlayerStoreLockFileName).string())};
  for (FileLock& lock : candidates) {
    switch (lock.Result()) {
      case FileLock::Outcome::Acquired:
        held.push_back(std::move(lock));
        break;
      case FileLock::Outcome::HeldElsewhere:
        return Refuse(PlayerStoreStatus::InUse,
                      "Another copy of the game is already running with the data folder " + shownFolder + ".");
      case FileLock::Outcome::Unsupported:
        // Saving still works; only a second copy would go unnoticed.
        Log::Warning("PlayerStore: cannot lock " + lock.Path() + " (" + std::strerror(lock.ErrorNumber()) +
                     "); a second running copy of the game would not be noticed");
        break;
      case FileLock::Outcome::Failed:
      case FileLock::Outcome::None:
        // The write check below names what is wrong with the folder, if anything is.
        Log::Warning("PlayerStore: cannot open " + lock.Path() + " to lock it (" + std::strerror(lock.ErrorNumber()) +
                     ")");
        break;
    }
  }
  return std::nullopt;
}

// Puts the kept copies back in the store's place, byte for byte, and drops the copies.
void RestoreFromCopies(const std::string& file, const std::string& kept, const std::vector<std::string>& copies) {
  RemoveStoreFiles(file);
  std::vector<std::string> restored;
  if (CopyStoreAside(kept, file, restored) != 0) return;  // the copies stay where they are
  for (const std::string& copy : copies) fs::remove(copy);
}

}  // namespace

PlayerStoreResult OpenPlayerStore(const std::string& dataDirectory) {
  SystemClock clock;
  return OpenPlayerStore(dataDirectory, clock);
}

PlayerStoreResult OpenPlayerStore(const std::string& dataDirectory, const Clock& clock) {
  std::error_code error;
  fs::create_directories(dataDirectory, error);
  if (!error && !fs::is_directory(dataDirectory, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    return Refuse(PlayerStoreStatus::Unusable,
                  "Cannot create the data folder " + dataDirectory + ": " + error.message() + ".", error.message());
  }
  const std::string given = (fs::path(dataDirectory) / PlayerStoreFileName).string();
  // Anything but a file in the store's place is said at once: a named pipe would block the
  // first read for ever, and a folder or a device is no save.
  if (std::string what = DescribeIfNotAFile(given); !what.empty()) {
    return Refuse(PlayerStoreStatus::Unusable, "Cannot open the saved game " + given + ": it is " + what + ", not a file.",
                  what);
  }
  const std::string file = ResolveStore(given, dataDirectory, error);
  if (error) {
    return Refuse(PlayerStoreStatus::Unusable, "Cannot open the saved game " + given + ": " + error.message() + ".",
                  error.message());
  }
  const std::string folder = fs::path(file).parent_path().string();

  std::vector<FileLock> locks;
  if (auto refused = Claim(folder, dataDirectory, locks)) return std::move(*refused);
  std::error_code sizeError;
  auto storeSize = fs::file_size(file, sizeError);
  long long checkBytes = WriteCheckBytes + (sizeError ? 0 : static_cast<long long>(storeSize));
  if (int failure = CheckFolderWritable(folder, checkBytes)) {
    std::string reason = std::strerror(failure);
    return Refuse(PlayerStoreStatus::Unusable, "Cannot write to the data folder " + dataDirectory + ": " + reason + ".",
                  reason);
  }

  PlayerStoreResult result;
  result.Status = PlayerStoreStatus::Opened;
  // A journal beside the store is played back into it on the first read, and it may not be
  // this store's at all: the files are copied first, as they are, so nothing is lost if the
  // playback makes something else of the save.
  std::string keptBeforePlayback;
  if (HasCompanionToPlayBack(file)) {
    keptBeforePlayback = FreeDamagedName(file, UtcFileStamp(clock.UtcSecondsNow()));
    if (int failure = CopyStoreAside(file, keptBeforePlayback, result.KeptBeforePlayback)) {
      for (const std::string& copy : result.KeptBeforePlayback) fs::remove(copy);
      return Refuse(PlayerStoreStatus::Unusable,
                    "The saved game " + file + " has an unfinished save beside it that cannot be copied aside first: " +
                        std::strerror(failure) + ".",
                    std::strerror(failure));
    }
    Log::Warning("PlayerStore: " + file + " has the journal of an unfinished save beside it; the files as they were are kept as " +
                 JoinNames(result.KeptBeforePlayback) + " before it is played back");
  }

  auto opened = SqlitePreferenceStore::Open(file);
  if (opened.Why == SqlitePreferenceStore::Failure::Incompatible) {
    if (!keptBeforePlayback.empty()) RestoreFromCopies(file, keptBeforePlayback, result.KeptBeforePlayback);
    return Refuse(PlayerStoreStatus::Incompatible,
                  "The saved game " + file + " cannot be used by this version of the game: " + opened.Detail +
                      ". It was left as it is.",
                  opened.Detail);
  }
  if (opened.Why == SqlitePreferenceStore::Failure::Damaged) {
    std::string kept;
    if (!keptBeforePlayback.empty()) {
      // What the playback made is not the player's; the player's files are the copies.
      kept = keptBeforePlayback;
      RemoveStoreFiles(file);
      opened.Salvaged.clear();
      opened.LostKeys.clear();
    } else {
      kept = FreeDamagedName(file, UtcFileStamp(clock.UtcSecondsNow()));
      if (int failure = MoveStoreAside(file, kept)) {
        return Refuse(PlayerStoreStatus::Unusable,
                      "The saved game " + file + " cannot be read and cannot be moved aside: " + std::strerror(failure) +
                          ".",
                      opened.Detail);
      }
    }
    result.Status = PlayerStoreStatus::RecoveredFromDamage;
    result.KeptDamagedFile = kept;
    result.Reason = opened.Detail;
    result.LostKeys = opened.LostKeys;
    auto salvaged = std::move(opened.Salvaged);
    bool reachedTheEnd = opened.SalvageReachedTheEnd;
    opened = SqlitePreferenceStore::Open(file);
    // A salvage that read the whole table keeps every value that passed its checks. One cut
    // short has lost rows that no one can name, so the newest backup that reads, a whole
    // save of its own moment, comes first; then the damage costs the play since that backup
    // rather than the game.
    int unreadableBackups = 0;
    if (opened.Store && (salvaged.empty() || !reachedTheEnd)) {
      for (const BackupSet::Entry& backup : BackupSet(dataDirectory).List()) {
        auto candidate = SqlitePreferenceStore::Open(backup.Path, SqlitePreferenceStore::Access::ReadOnly);
        const bool reads = candidate.Store && !candidate.Store->Values().empty();
        candidate.Store.reset();
        std::string error;
        if (reads && opened.Store->ReplaceWith(backup.Path, error)) {
          result.RestoredBackup = backup.Name;
          result.LostKeys.clear();
          break;
        }
        ++unreadableBackups;
        Log::Warning("PlayerStore: the backup " + backup.Path + " cannot take the damaged save's place: " +
                     (reads ? error : candidate.Error.empty() ? std::string("it holds no saved game") : candidate.Error));
      }
    }
    if (opened.Store && !salvaged.empty() && result.RestoredBackup.empty()) {
      for (auto& [key, value] : salvaged) {
        if (const auto* integer = std::get_if<std::int32_t>(&value)) opened.Store->SetInt(key, *integer);
        else if (const auto* real = std::get_if<float>(&value)) opened.Store->SetFloat(key, *real);
        else opened.Store->SetString(key, std::get<std::string>(value));
      }
      if (opened.Store->Save()) result.RecoveredKeyCount = static_cast<int>(salvaged.size());
    }
    if (result.RecoveredKeyCount > 0) {
      std::string lost = result.LostKeys.empty() ? "" : " Lost: " + JoinNames(result.LostKeys) + ".";
      if (!reachedTheEnd) lost += " The rest of the file could not be read.";
      result.Message = "The saved game was damaged. " + std::to_string(result.RecoveredKeyCount) +
                       " saved values were read back into a new save." + lost + " The old file was kept as " + kept + ".";
    } else if (!result.RestoredBackup.empty()) {
      const auto backup = BackupSet(dataDirectory).Find(result.RestoredBackup);
      result.Message = "The saved game could not be read, so the game goes on from its newest backup that reads, made " +
                       LogFile::UtcStamp(backup ? backup->UtcSeconds : 0) + " (" + result.RestoredBackup +
                       "). The damaged file was kept as " + kept + ".";
    } else {
      const std::string none = unreadableBackups == 0 ? "" : " and none of its " + std::to_string(unreadableBackups) +
                                                                  " backups could be read";
      result.Message =
          "The saved game could not be read" + none + ", so a new game has started. The old file was kept as " + kept + ".";
    }
  }
  switch (opened.Why) {
    case SqlitePreferenceStore::Failure::None:
      break;
    case SqlitePreferenceStore::Failure::ReadOnly:
      return Refuse(PlayerStoreStatus::Unusable, "Cannot write to the saved game " + file + ": the file is read-only.",
                    opened.Detail);
    case SqlitePreferenceStore::Failure::Incompatible:  // a new file that reads as a newer one: the disk is failing
    case SqlitePreferenceStore::Failure::Damaged:
    case SqlitePreferenceStore::Failure::Unusable:
      return Refuse(PlayerStoreStatus::Unusable, "Cannot open the saved game " + file + ": " + opened.Detail + ".",
                    opened.Detail);
  }
  // A store of an earlier version is brought up to date, in one transaction, only once a
  // backup of it as it was is on the disk.
  if (opened.Store->NeedsMigration()) {
    BackupSet::Made backup = BackupSet(dataDirectory).BackUpCurrentStore(*opened.Store, clock);
    if (!backup.Ok) {
      return Refuse(PlayerStoreStatus::Unusable,
                    "The saved game " + file + " is from an earlier version and must be backed up before it is "
                    "brought up to date, but " + backup.Error + ".",
                    backup.Error);
    }
    std::string migrateError;
    if (!opened.Store->Migrate(migrateError)) {
      return Refuse(PlayerStoreStatus::Unusable,
                    "The saved game " + file + " could not be brought up to date: " + migrateError +
                        ". It was left as it was; a backup is " + backup.Copy.Path + ".",
                    migrateError);
    }
    result.MigrationBackup = backup.Copy.Path;
  }
  // A playback that gave back this game's own save was SQLite's ordinary recovery of a save
  // that was cut short, not damage: the copies made before it hold nothing worth keeping.
  if (!keptBeforePlayback.empty() && result.Status == PlayerStoreStatus::Opened) {
    for (const std::string& copy : result.KeptBeforePlayback) fs::remove(copy, error);
    Log::Info("PlayerStore: the unfinished save beside " + file + " was rolled back; the save before it is whole");
    result.KeptBeforePlayback.clear();
  }
  for (FileLock& lock : locks) opened.Store->HoldLock(std::move(lock));
  result.Store = std::move(opened.Store);
  return result;
}

}  // namespace engine
