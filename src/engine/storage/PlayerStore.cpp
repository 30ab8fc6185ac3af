#include "engine/storage/PlayerStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database while, or after, it writes. They belong to the
// database: a journal left beside a new file would be played back into it.
constexpr const char* CompanionSuffixes[] = {"-journal", "-wal", "-shm"};

PlayerStoreResult Refuse(PlayerStoreStatus status, std::string message, std::string reason = "") {
  PlayerStoreResult result;
  result.Status = status;
  result.Message = std::move(message);
  result.Reason = std::move(reason);
  return result;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Can a new file be made in the folder? The journal of every save is such a file, so a
// folder that passes the lock but not this would fail at the first save instead.
int CheckFolderWritable(const std::string& folder) {
  std::string pattern = (fs::path(folder) / ".preferences-write-check-XXXXXX").string();
  int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return errno;
  ::close(descriptor);
  ::unlink(pattern.c_str());  // our own probe, made a moment ago
  return 0;
}

// A name beside the file that nothing uses yet, neither as a file nor as a companion.
std::string FreeDamagedName(const std::string& file, const std::string& stamp) {
  std::string base = file + ".damaged-" + stamp;
  for (int attempt = 1;; ++attempt) {
    std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    bool taken = Exists(candidate);
    for (const char* suffix : CompanionSuffixes) taken = taken || Exists(candidate + suffix);
    if (!taken) return candidate;
  }
}

// Moves the damaged file and its companions aside; returns the errno of a failed move.
int MoveAside(const std::string& file, const std::string& kept) {
  if (::rename(file.c_str(), kept.c_str()) != 0) return errno;
  for (const char* suffix : CompanionSuffixes) {
    std::string companion = file + suffix;
    if (Exists(companion) && ::rename(companion.c_str(), (kept + suffix).c_str()) != 0) return errno;
  }
  return 0;
}

}  // namespace

std::string UtcFileStamp(double utcSeconds) {
  std::time_t seconds = static_cast<std::time_t>(std::floor(utcSeconds));
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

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

  FileLock lock = FileLock::TryAcquire((fs::path(dataDirectory) / PlayerStoreLockFileName).string());
  switch (lock.Result()) {
    case FileLock::Outcome::Acquired:
      break;
    case FileLock::Outcome::HeldElsewhere:
      return Refuse(PlayerStoreStatus::InUse,
                    "Another copy of the game is already running with the data folder " + dataDirectory + ".");
    case FileLock::Outcome::Unsupported:
      // Saving still works; only a second copy would go unnoticed.
      Log::Warning("PlayerStore: cannot lock " + lock.Path() + " (" + std::strerror(lock.ErrorNumber()) +
                   "); a second running copy of the game would not be noticed");
      break;
    case FileLock::Outcome::Failed:
    case FileLock::Outcome::None: {
      std::string reason = std::strerror(lock.ErrorNumber());
      return Refuse(PlayerStoreStatus::Unusable, "Cannot write to the data folder " + dataDirectory + ": " + reason + ".",
                    reason);
    }
  }
  if (int failure = CheckFolderWritable(dataDirectory)) {
    std::string reason = std::strerror(failure);
    return Refuse(PlayerStoreStatus::Unusable, "Cannot write to the data folder " + dataDirectory + ": " + reason + ".",
                  reason);
  }

  std::string file = (fs::path(dataDirectory) / PlayerStoreFileName).string();
  auto opened = SqlitePreferenceStore::Open(file);
  PlayerStoreResult result;
  result.Status = PlayerStoreStatus::Opened;
  if (opened.Why == SqlitePreferenceStore::Failure::Damaged) {
    std::string kept = FreeDamagedName(file, UtcFileStamp(clock.UtcSecondsNow()));
    if (int failure = MoveAside(file, kept)) {
      return Refuse(PlayerStoreStatus::Unusable,
                    "The saved game " + file + " cannot be read and cannot be moved aside: " + std::strerror(failure) + ".",
                    opened.Detail);
    }
    result.Status = PlayerStoreStatus::RecoveredFromDamage;
    result.KeptDamagedFile = kept;
    result.Reason = opened.Detail;
    result.Message = "The saved game could not be read, so a new game has started. The old file was kept as " + kept + ".";
    opened = SqlitePreferenceStore::Open(file);
  }
  switch (opened.Why) {
    case SqlitePreferenceStore::Failure::None:
      break;
    case SqlitePreferenceStore::Failure::ReadOnly:
      return Refuse(PlayerStoreStatus::Unusable, "Cannot write to the saved game " + file + ": the file is read-only.",
                    opened.Detail);
    case SqlitePreferenceStore::Failure::Damaged:  // a new file that reads as damaged: the disk is failing
    case SqlitePreferenceStore::Failure::Unusable:
      return Refuse(PlayerStoreStatus::Unusable, "Cannot open the saved game " + file + ": " + opened.Detail + ".",
                    opened.Detail);
  }
  opened.Store->HoldLock(std::move(lock));
  result.Store = std::move(opened.Store);
  return result;
}

}  // namespace engine
