#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <limits>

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

// Runs statements that return no rows the caller needs; returns the SQLite result code.
int Execute(sqlite3* database, const char* sql, std::string& error) {
  char* message = nullptr;
  int code = sqlite3_exec(database, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(database);
    sqlite3_free(message);
  }
  return code;
}

// Runs a statement that returns one text cell and gives that cell back.
int QueryText(sqlite3* database, const char* sql, std::string& result, std::string& error) {
  Statement query(database, sql);
  if (!query) {
    error = sqlite3_errmsg(database);
    return sqlite3_errcode(database);
  }
  int step = sqlite3_step(query.Get());
  if (step == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(query.Get(), 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  if (step == SQLITE_DONE) {
    result.clear();
    return SQLITE_OK;
  }
  error = sqlite3_errmsg(database);
  return step;
}

using Failure = SqlitePreferenceStore::Failure;

// Only these codes say that the bytes of the file are wrong; everything else (a missing
// folder, a permission, a full disk, a busy file) may go away and must not cost the player
// the save.
Failure Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
      return Failure::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Failure::Damaged;
    case SQLITE_READONLY:
      return Failure::ReadOnly;
    default:
      return Failure::Unusable;
  }
}

// A stored double as a float. Saves only ever hold floats, but a file changed from outside can
// hold any double, and converting one beyond the float's range is undefined: it becomes the
// infinity of its sign instead, as the hardware would round it.
float ToFloat(double value) {
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Looks at the first bytes before SQLite does. SQLite, on opening, plays back or discards a
// journal it finds beside the file; for a file that is not a database at all, that journal
// is not SQLite's to consume, and it must reach the player's kept copy untouched.
bool LooksLikeDatabase(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;  // missing or unreadable: SQLite creates it or says why not
  static constexpr char Magic[] = "SQLite format 3";  // sixteen bytes with the final zero
  char header[100];
  size_t count = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (count == 0) return true;  // an empty file is an empty database
  if (count < sizeof header || std::memcmp(header, Magic, sizeof Magic) != 0) {
    error = count < sizeof header ? "the file is too short to be a database" : "file is not a database";
    return false;
  }
  return true;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& path) {
  if (std::string error; !LooksLikeDatabase(path, error))
    return {nullptr, "cannot read " + path + ": " + error, Failure::Damaged, error};
  sqlite3* database = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
    std::string error = database ? sqlite3_errmsg(database) : "out of memory";
    sqlite3_close(database);
    return {nullptr, "cannot open " + path + ": " + error, Failure::Unusable, error};
  }
  sqlite3_busy_timeout(database, 2000);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(database, path));
  auto fail = [&](Failure why, const std::string& error) {
    return OpenResult{nullptr, "cannot read " + path + ": " + error, why, error};
  };
  std::string error;
  // The check comes before anything that could write, so a damaged file is never written
  // to. It also rolls back a save that a crash interrupted, from its journal.
  std::string verdict;
  int code = QueryText(database, "PRAGMA quick_check;", verdict, error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  if (verdict != "ok") return fail(Failure::Damaged, verdict);
  if (sqlite3_db_readonly(database, "main") == 1) return fail(Failure::ReadOnly, "the file is read-only");

  // A rollback journal with full syncs makes each save all or nothing across a crash. Both
  // are set here rather than left to how SQLite was built: a build that defaults to an
  // in-memory journal or to no syncs would lose saves.
  std::string mode;
  code = QueryText(database, "PRAGMA journal_mode=DELETE;", mode, error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  if (mode != "delete") return fail(Failure::Unusable, "the journal mode stays '" + mode + "'");
  code = Execute(database, "PRAGMA synchronous=FULL;", error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  // The value column is declared BLOB so that SQLite keeps every value exactly as bound: a
  // column of type ANY has numeric affinity and would turn a text such as
  // "0.30000000000000004" into a REAL, which reads back as text with only 15 digits.
  code = Execute(database,
                 "CREATE TABLE IF NOT EXISTS preferences ("
                 " key TEXT PRIMARY KEY NOT NULL,"
                 " position INTEGER NOT NULL,"
                 " kind INTEGER NOT NULL,"
                 " value BLOB) WITHOUT ROWID;",
                 error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  code = store->ReadAll(error);
  if (code != SQLITE_OK) {
    // A table named like ours but of another shape fails to prepare: its contents are not
    // a save this store can read.
    Failure why = (code & 0xff) == SQLITE_ERROR ? Failure::Damaged : Classify(code);
    return fail(why, error);
  }
  return {std::move(store), "", Failure::None, ""};
}

SqlitePreferenceStore::~SqlitePreferenceStore() { sqlite3_close(database); }

int SqlitePreferenceStore::ReadAll(std::string& error) {
  // The position column keeps the order in which the keys were first stored.
  Statement select(database, "SELECT key, kind, value FROM preferences ORDER BY position;");
  sqlite3_stmt* statement = select.Get();
  if (!statement) {
    error = sqlite3_errmsg(database);
    return sqlite3_errcode(database);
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
        contents.insert_or_assign(key, ToFloat(sqlite3_column_double(statement, 2)));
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
    return step;
  }
  Load(std::move(contents));
  return SQLITE_OK;
}

bool SqlitePreferenceStore::WriteAll(const tsl::ordered_map<std::string, Value>& contents) {
  std::string error;
  if (Execute(database, "BEGIN IMMEDIATE;", error) != SQLITE_OK) {
    Log::Error("PreferenceStore: cannot save to " + path + ": " + error);
    return false;
  }
  bool ok = Execute(database, "DELETE FROM preferences;", error) == SQLITE_OK;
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
  if (ok) ok = Execute(database, "COMMIT;", error) == SQLITE_OK;
  if (!ok) {
    std::string ignored;
    Execute(database, "ROLLBACK;", ignored);
    Log::Error("PreferenceStore: cannot save to " + path + ": " + error);
  }
  return ok;
}

}  // namespace engine
