// The preference store kept in one SQLite database file. Opening reads every value into
// memory; each Save replaces the stored contents inside one transaction.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqlitePreferenceStore> Store;  // empty on failure
    std::string Error;                             // why it failed
  };
  // Opens (or creates) the database file and reads its contents.
  static OpenResult Open(const std::string& path);
  ~SqlitePreferenceStore() override;

  const std::string& Path() const { return path; }

 protected:
  bool WriteAll(const tsl::ordered_map<std::string, Value>& contents) override;

 private:
  SqlitePreferenceStore(sqlite3* database, std::string path) : database(database), path(std::move(path)) {}
  bool ReadAll(std::string& error);

  sqlite3* database;
  std::string path;
};

}  // namespace engine
