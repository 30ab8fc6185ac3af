// The preference store kept in one SQLite database file. Opening checks the file and reads
// every value into memory; each Save replaces the stored contents inside one transaction
// with a rollback journal and full syncs, so a save killed at any moment leaves either the
// whole new save or the whole previous one. OpenPlayerStore (PlayerStore.h) is the way the
// game opens it: it adds the folder checks, the lock and the handling of a damaged file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/FileLock.h"
#include "engine/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_value;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Why opening failed, so that a caller can tell a file worth moving aside from a file
  // that is fine but out of reach.
  enum class Failure {
    None,
    Damaged,       // not a database, malformed, or a table of another shape: the contents are lost
    ReadOnly,      // the file can be read but not written
    Unusable,      // the file cannot be created or opened, or reading it fails for another reason
    Incompatible,  // a store of a newer version or shape: it must be left exactly as it is
  };
  struct OpenResult {
    std::unique_ptr<SqlitePreferenceStore> Store;  // empty on failure
    std::string Error;                             // why it failed, naming the file
    Failure Why = Failure::None;
    std::string Detail;                            // SQLite's own words, without the file
    // For a damaged file whose rows could still be read: every value that passed its checks,
    // in the order it was stored, the keys that did not, and whether the reading got to the
    // end of the table.
    tsl::ordered_map<std::string, Value> Salvaged;
    std::vector<std::string> LostKeys;
    bool SalvageReachedTheEnd = false;
  };
  // The version of the store's shape that this game writes, kept in the file's header
  // (SQLite's user_version). 0 is a store from before versions were kept: the same table.
  static constexpr int SchemaVersion = 1;

  // How a file is opened: the player's store is written; a kept copy (a backup) is only
  // read, never created, and no save can write to it.
  enum class Access { ReadWrite, ReadOnly };

  // Opens (or creates) the database file, checks it and reads its contents. An empty or
  // missing file opens as an empty store. Read-only, a missing file is a failure.
  static OpenResult Open(const std::string& path, Access access = Access::ReadWrite);
  ~SqlitePreferenceStore() override;

  const std::string& Path() const { return path; }
  // The version the file held when it was opened; every save writes SchemaVersion.
  int StoredSchemaVersion() const { return storedSchemaVersion; }
  // A store that an earlier version of the game wrote (not one made just now): Migrate
  // brings it to SchemaVersion, and the caller keeps a backup of it first.
  bool NeedsMigration() const { return !createdNow && storedSchemaVersion < SchemaVersion; }
  // A store that this opening made (a first run, or a new game after damage): nothing in it
  // is worth a backup yet.
  bool CreatedNow() const { return createdNow; }
  // Rewrites the store in this version's shape in one transaction; on failure the file is
  // as it was and error says why.
  bool Migrate(std::string& error);
  // Replaces the whole file with the database in another file (a backup), page by page
  // through SQLite's online backup in one transaction on this store, then reads it again.
  // The other file is checked first, read-only: one that is not a store of this game, or
  // of a newer version, leaves this store untouched. Unsaved changes are dropped.
  bool ReplaceWith(const std::string& file, std::string& error);
  // Rows of a kind this version does not know, kept as they are and written back by every save.
  int KeptUnknownRowCount() const { return static_cast<int>(unknownRows.size()); }
  // Keeps a lock for as long as the store lives, so that whoever owns the store owns the
  // claim on its folder too. Lock() is the first one held.
  void HoldLock(FileLock held) { locks.push_back(std::move(held)); }
  const FileLock& Lock() const;

 protected:
  bool WriteAll(const tsl::ordered_map<std::string, Value>& contents, std::string& error) override;
  // The connection is opened fully serialised, and only WriteAll touches it after opening.
  bool CanWriteInBackground() const override { return true; }

 private:
  struct ValueFree {
    void operator()(sqlite3_value* value) const;
  };
  // A row whose kind is newer than this version: its value is kept exactly as SQLite holds it.
  struct UnknownRow {
    std::string Key;
    long long Position = 0;
    long long Kind = 0;
    std::unique_ptr<sqlite3_value, ValueFree> Value;
  };

  SqlitePreferenceStore(sqlite3* database, std::string path, Access access)
      : database(database), path(std::move(path)), access(access) {}
  // Returns the SQLite result code of the first failing step (SQLITE_OK when all went well).
  int ReadAll(std::string& error);

  sqlite3* database;
  std::string path;
  Access access;
  std::vector<FileLock> locks;
  int storedSchemaVersion = 0;
  bool createdNow = false;
  std::vector<UnknownRow> unknownRows;
};

}  // namespace engine
