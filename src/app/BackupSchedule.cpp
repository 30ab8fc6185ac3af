#include "app/BackupSchedule.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "game/core/SaveKeyRules.h"

namespace app {

struct BackupSchedule::Worker {
  Worker(const std::string& dataDirectory, std::string storeFile, const engine::Clock& clock)
      : Backups(dataDirectory), StoreFile(std::move(storeFile)), TimeSource(clock) {
    // A start that finds the save as the last backup left it, but for what time alone
    // changed, makes no new backup: restarts would otherwise push real restore points out.
    Backups.SetTimeKeys(game::SaveKeyRules::ChangesWithTimeAlone);
  }
  engine::BackupSet Backups;
  std::string StoreFile;
  const engine::Clock& TimeSource;
};

BackupSchedule::BackupSchedule(const std::string& dataDirectory, std::string storeFile, const engine::Clock& clock)
    : worker(std::make_unique<Worker>(dataDirectory, std::move(storeFile), clock)) {}

// Defined here because unique_ptr can only delete Worker where its type is complete.
BackupSchedule::~BackupSchedule() = default;

void BackupSchedule::Start() { Begin(); }

void BackupSchedule::Advance(double playedSeconds) {
  // An ended backup is taken in before the check below may begin another.
  Collect();
  playedSinceLast += playedSeconds;
  // A backup still running when the next is due is waited for by the frames, not by one of them.
  if (playedSinceLast >= engine::BackupSet::IntervalSeconds && !worker->Backups.IsBackingUp()) Begin();
}

void BackupSchedule::Finish() {
  worker->Backups.WaitForBackground();
  Collect();
}

void BackupSchedule::Begin() {
  // Restarts from zero, so play beyond the interval is not carried into the next one.
  playedSinceLast = 0;
  worker->Backups.BackUpInBackground(worker->StoreFile, worker->TimeSource.UtcSecondsNow());
}

void BackupSchedule::Collect() {
  std::optional<engine::BackupSet::Made> collected = worker->Backups.CollectBackground();
  if (!collected) return;
  const engine::BackupSet::Made& outcome = *collected;
  if (outcome.Ok && outcome.Unchanged) {
    engine::Log::Info("Backup: the save holds what the backup " + outcome.Copy.Path + " holds; no new backup is needed");
  } else if (outcome.Ok) {
    ++made;
    std::string removed = outcome.Removed > 0 ? "; older backups removed: " + std::to_string(outcome.Removed) : "";
    engine::Log::Info("Backup: the save is backed up as " + outcome.Copy.Path + removed);
  } else {
    ++failed;
    engine::Log::Warning("Backup: the save could not be backed up: " + outcome.Error + "; the game goes on");
  }
}

}  // namespace app
