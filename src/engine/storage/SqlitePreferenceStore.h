// The preference store kept in one SQLite database file. Opening checks the file and reads
// every value into memory; each Save replaces the stored contents inside one transaction
// with a rollback journal and full syncs, so a save killed at any moment leaves either the
// whole new save or the whole previous one. OpenPlayerStore (PlayerStore.h) is the way the
// game opens it: it adds the folder checks, the lock and the handling of a damaged file.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/FileLock.h"
#include "engine/storage/PreferenceStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Why opening failed, so that a caller can tell a file worth moving aside from a file
  // that is fine but out of reach.
  enum class Failure {
    None,
    Damaged,   // not a database, malformed, or a table of another shape: the contents are lost
    ReadOnly,  // the file can be read but not written
    Unusable,  // the file cannot be created or opened, or reading it fails for another reason
  };
  struct OpenResult {
    std::unique_ptr<SqlitePreferenceStore> Store;  // empty on failure
    std::string Error;                             // why it failed, naming the file
    Failure Why = Failure::None;
    std::string Detail;                            // SQLite's own words, without the file
  };
  // Opens (or creates) the database file, checks it and reads its contents. An empty or
  // missing file opens as an empty store.
  static OpenResult Open(const std::string& path);
  ~SqlitePreferenceStore() override;

  const std::string& Path() const { return path; }
  // Keeps a lock for as long as the store lives, so that whoever owns the store owns the
  // claim on its folder too.
  void HoldLock(FileLock held) { lock = std::move(held); }
  const FileLock& Lock() const { return lock; }

 protected:
  bool WriteAll(const tsl::ordered_map<std::string, Value>& contents) override;

 private:
  SqlitePreferenceStore(sqlite3* database, std::string path) : database(database), path(std::move(path)) {}
  // Returns the SQLite result code of the first failing step (SQLITE_OK when all went well).
  int ReadAll(std::string& error);

  sqlite3* database;
  std::string path;
  FileLock lock;
};

}  // namespace engine
