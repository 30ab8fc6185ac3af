// Rolling backups of the player's store, in the backups/ folder of the data folder. Each copy
// is made with SQLite's online backup, page by page from a connection of its own, so it is a
// consistent database even while the game goes on saving; it is written under a temporary
// name and renamed once complete and synced, so a backup killed halfway is never listed. The
// set keeps the newest HourlyKept distinct copies (a copy that holds what a newer one holds
// does not count) and, for each of the last DailyKept days (UTC), the newest copy of that day,
// and removes every other copy it made; files of other names are not its own and are never
// touched.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Clock;
class SqlitePreferenceStore;

class BackupSet {
 public:
  static constexpr const char* FolderName = "backups";
  static constexpr int HourlyKept = 8;
  static constexpr int DailyKept = 7;
  // How much play there is between two backups of a running game.
  static constexpr double IntervalSeconds = 3600;

  struct Entry {
    std::string Name;  // backup-20261223T192100Z.sqlite (with -2, -3 ... for a second copy in that second)
    std::string Path;
    double UtcSeconds = 0;  // when it was made, from its name
    int Sequence = 1;       // 2 for the -2 copy of that second, and so on
  };
  struct Made {
    bool Ok = false;
    Entry Copy;         // the new backup, when Ok
    std::string Error;  // one line naming the file and what is wrong, when not
    int Removed = 0;    // older backups the rule no longer keeps
    // The store held what the newest backup holds, so no copy was made: Copy is that backup.
    bool Unchanged = false;
  };
  enum class WhenUnchanged { Copy, Skip };

  explicit BackupSet(std::string dataDirectory);
  ~BackupSet();
  BackupSet(const BackupSet&) = delete;
  BackupSet& operator=(const BackupSet&) = delete;

  const std::string& Folder() const { return folder; }
  // The backups in the folder, newest first. A folder that is missing holds none; one that
  // cannot be read (or is no folder) holds none either, and the second form says why.
  std::vector<Entry> List() const;
  std::vector<Entry> List(std::string& error) const;
  // The listed backup of exactly that name. A name is outside input: only the name of a
  // backup in the list is ever turned into a path, so no path or ".." reaches the disk.
  std::optional<Entry> Find(const std::string& name) const;
  // Whether a file name is one that the set gives its backups.
  static bool IsBackupName(const std::string& name);
  static std::string NameFor(double utcSeconds, int sequence = 1);

  // The stored keys that time alone changes (balances, progress, the shutdown time): two saves
  // that differ only in them hold the same restore point. Unset, every key counts.
  void SetTimeKeys(std::function<bool(const std::string& key)> changesWithTime);
  // What a database file holds, as a digest of its rows without the time keys; two files of
  // the same digest are the same restore point. Empty when the file does not read.
  std::string ContentDigest(const std::string& file) const;

  // Copies the store in the file now, then removes what the rule no longer keeps, except the
  // backup named spare (the one about to be restored, which must outlive this copy). With
  // WhenUnchanged::Skip, a store that holds what the newest backup holds is not copied.
  Made BackUp(const std::string& storeFile, double utcSeconds, const std::string& spare = "",
              WhenUnchanged unchanged = WhenUnchanged::Copy);
  // Backs up the player's open store as it is on the disk now, stamped with the clock's UTC
  // time: the step before anything replaces the store (a restore, an import, a migration).
  Made BackUpCurrentStore(const SqlitePreferenceStore& store, const Clock& clock, const std::string& spare = "");

  // The same copy on a worker thread, so that a frame never waits for it, made only when the
  // store changed since the newest backup; false (and nothing started) while one is running. CollectBackground gives its result once, after
  // it ended; the destructor waits for it.
  bool BackUpInBackground(const std::string& storeFile, double utcSeconds);
  std::optional<Made> CollectBackground();
  bool IsBackingUp() const { return background.valid(); }
  void WaitForBackground();

  // Removes the backups the rule does not keep at the given time; returns how many.
  int Prune(double utcSeconds, const std::string& spare = "") const;
  // The rule itself: for backups stamped with these times, newest first, which are kept. With
  // their digests (empty: unknown, distinct from every other), a copy that holds what a newer
  // one among the newest holds is not one of them.
  static std::vector<bool> KeptByRule(const std::vector<double>& newestFirst, double utcSeconds);
  static std::vector<bool> KeptByRule(const std::vector<double>& newestFirst, const std::vector<std::string>& digests,
                                      double utcSeconds);

 private:
  std::string folder;
  std::function<bool(const std::string&)> timeKeys;
  std::future<Made> background;
};

}  // namespace engine
