// When the window's game backs up the player's store: once at start-up and again after
// every hour of play (time spent minimised is no play). Each backup runs on a worker thread
// (engine/storage/BackupSet.h), so no frame waits for it; its outcome is logged once it
// ends, and a backup that fails leaves the game playing and the save as it was.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Clock;
}

namespace app {

class BackupSchedule {
 public:
  // The clock stamps the backups' names; it must be the real one for a player's folder.
  BackupSchedule(const std::string& dataDirectory, std::string storeFile, const engine::Clock& clock);
  ~BackupSchedule();
  BackupSchedule(const BackupSchedule&) = delete;
  BackupSchedule& operator=(const BackupSchedule&) = delete;

  // The start-up backup.
  void Start();
  // Counts seconds of play and starts a backup once an hour of it has passed since the last
  // one began; takes in a backup that has ended. Called once a frame.
  void Advance(double playedSeconds);
  // Waits for a backup that is running and takes in its outcome.
  void Finish();

  int MadeCount() const { return made; }
  int FailedCount() const { return failed; }

 private:
  void Begin();
  void Collect();

  // The backups themselves, kept out of this header: the browser build, which has no data
  // folder, has a schedule that does nothing.
  struct Worker;
  std::unique_ptr<Worker> worker;
  double playedSinceLast = 0;
  int made = 0;
  int failed = 0;
};

}  // namespace app
