#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

// Type tags as stored in the table's kind column.
constexpr int IntegerKind = 0;
constexpr int FloatKind = 1;
constexpr int TextKind = 2;

class Statement {
 public:
  Statement(sqlite3* database, const char* sql) { sqlite3_prepare_v2(database, sql, -1, &statement, nullptr); }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* Get() const { return statement; }
  explicit operator bool() const { return statement != nullptr; }

 private:
  sqlite3_stmt* statement = nullptr;
};

bool Execute(sqlite3* database, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(database);
    sqlite3_free(message);
    return false;
  }
  return true;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& path) {
  sqlite3* database = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
    std::string error = database ? sqlite3_errmsg(database) : "out of memory";
    sqlite3_close(database);
    return {nullptr, "cannot open " + path + ": " + error};
  }
  sqlite3_busy_timeout(database, 2000);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(database, path));
  std::string error;
  // The value column is declared BLOB so that SQLite keeps every value exactly as bound: a
  // column of type ANY would have numeric affinity and turn a text such as
  // "0.30000000000000004" into a REAL, which reads back as text with only 15 digits.
  if (!Execute(database, "PRAGMA synchronous=FULL;", error) ||
      !Execute(database,
               "CREATE TABLE IF NOT EXISTS preferences ("
               " key TEXT PRIMARY KEY NOT NULL,"
               " position INTEGER NOT NULL,"
               " kind INTEGER NOT NULL,"
               " value BLOB) WITHOUT ROWID;",
               error) ||
      !store->ReadAll(error)) {
    return {nullptr, "cannot read " + path + ": " + error};
  }
  return {std::move(store), ""};
}

SqlitePreferenceStore::~SqlitePreferenceStore() { sqlite3_close(database); }

bool SqlitePreferenceStore::ReadAll(std::string& error) {
  // The position column keeps the order in which the keys were first stored.
  Statement select(database, "SELECT key, kind, value FROM preferences ORDER BY position;");
  sqlite3_stmt* statement = select.Get();
  if (!statement) {
    error = sqlite3_errmsg(database);
    return false;
  }
  tsl::ordered_map<std::string, Value> contents;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (!key) continue;
    int kind = sqlite3_column_int(statement, 1);
    switch (kind) {
      case IntegerKind:
        contents.insert_or_assign(key, static_cast<std::int32_t>(sqlite3_column_int(statement, 2)));
        break;
      case FloatKind:
        contents.insert_or_assign(key, static_cast<float>(sqlite3_column_double(statement, 2)));
        break;
      case TextKind: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        int bytes = sqlite3_column_bytes(statement, 2);
        contents.insert_or_assign(key, std::string(text ? text : "", static_cast<size_t>(bytes)));
        break;
      }
      default:
        Log::Warning(std::string("PreferenceStore: skipping key '") + key + "' of unknown kind");
    }
  }
  if (step != SQLITE_DONE) {
    error = sqlite3_errmsg(database);
    return false;
  }
  Load(std::move(contents));
  return true;
}

bool SqlitePreferenceStore::WriteAll(const tsl::ordered_map<std::string, Value>& contents) {
  std::string error;
  if (!Execute(database, "BEGIN IMMEDIATE;", error)) {
    Log::Error("PreferenceStore: cannot save to " + path + ": " + error);
    return false;
  }
  bool ok = Execute(database, "DELETE FROM preferences;", error);
  if (ok) {
    Statement insert(database, "INSERT INTO preferences (key, position, kind, value) VALUES (?1, ?4, ?2, ?3);");
    ok = static_cast<bool>(insert);
    if (!ok) error = sqlite3_errmsg(database);
    int position = 0;
    for (auto it = contents.begin(); ok && it != contents.end(); ++it) {
      sqlite3_stmt* statement = insert.Get();
      sqlite3_reset(statement);
      sqlite3_bind_int(statement, 4, position++);
      sqlite3_bind_text(statement, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
      const Value& value = it->second;
      if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, IntegerKind);
        sqlite3_bind_int(statement, 3, *integer);
      } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, FloatKind);
        sqlite3_bind_double(statement, 3, static_cast<double>(*real));
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, TextKind);
        sqlite3_bind_text(statement, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(statement) != SQLITE_DONE) {
        error = sqlite3_errmsg(database);
        ok = false;
      }
    }
  }
  if (ok) ok = Execute(database, "COMMIT;", error);
  if (!ok) {
    std::string ignored;
    Execute(database, "ROLLBACK;", ignored);
    Log::Error("PreferenceStore: cannot save to " + path + ": " + error);
  }
  return ok;
}

}  // namespace engine
