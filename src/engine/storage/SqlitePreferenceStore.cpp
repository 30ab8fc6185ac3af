#include "engine/storage/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/StoreFiles.h"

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
// is not SQLite's to consume, and it must reach the player's kept copy untouched. A header
// of a newer file format is refused here too, before anything could write to it.
Failure CheckHeader(const std::string& path, std::string& error) {
  if (std::string what = DescribeIfNotAFile(path); !what.empty()) {
    error = "it is " + what + ", not a file";
    return Failure::Unusable;
  }
  // Not blocking: the file was a regular one a moment ago, but a swap for a pipe must not hang.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return Failure::None;  // missing or unreadable: SQLite creates it or says why not
  static constexpr char Magic[] = "SQLite format 3";  // sixteen bytes with the final zero
  unsigned char header[100];
  ssize_t count = ::read(descriptor, header, sizeof header);
  ::close(descriptor);
  if (count <= 0) return Failure::None;  // an empty file is an empty database
  if (count < static_cast<ssize_t>(sizeof header) || std::memcmp(header, Magic, sizeof Magic) != 0) {
    error = count < static_cast<ssize_t>(sizeof header) ? "the file is too short to be a database" : "file is not a database";
    return Failure::Damaged;
  }
  // Bytes 18 and 19 are the file format versions needed to write and to read: 1 and 2 are
  // the rollback journal and the write-ahead log; anything above is a later SQLite's format.
  const int writeVersion = header[18], readVersion = header[19];
  if (readVersion > 2) {
    error = "it is in a newer SQLite file format (read version " + std::to_string(readVersion) +
            ") that this game cannot read";
    return Failure::Incompatible;
  }
  if (writeVersion > 2) {
    error = "it is in a newer SQLite file format (write version " + std::to_string(writeVersion) +
            ") that this game can read but not write";
    return Failure::Incompatible;
  }
  return Failure::None;
}

// This version's table. The value column is declared BLOB so that SQLite keeps every value
// exactly as bound: a column of type ANY has numeric affinity and would turn a text such as
// "0.30000000000000004" into a REAL, which reads back as text with only 15 digits.
std::string CreateTableSql(const std::string& name) {
  return "CREATE TABLE " + name +
         " (key TEXT PRIMARY KEY NOT NULL, position INTEGER NOT NULL, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID;";
}

// The columns of our table. A table that lacks one is not ours; a table with more, or any
// other object in the file (a trigger, a view, an index, another table), is a later
// version's store, which this version would break by writing to it.
constexpr const char* OurColumns[] = {"key", "position", "kind", "value"};

enum class Shape { Empty, Ours, Foreign, Newer };

Shape CheckShape(sqlite3* database, std::string& detail, int& code) {
  code = SQLITE_OK;
  std::vector<std::string> others;
  bool haveTable = false;
  {
    Statement objects(database, "SELECT type, name FROM sqlite_master;");
    if (!objects) {
      code = sqlite3_errcode(database);
      detail = sqlite3_errmsg(database);
      return Shape::Foreign;
    }
    int step;
    while ((step = sqlite3_step(objects.Get())) == SQLITE_ROW) {
      auto text = [&](int column) {
        const unsigned char* value = sqlite3_column_text(objects.Get(), column);
        return std::string(value ? reinterpret_cast<const char*>(value) : "");
      };
      std::string type = text(0), name = text(1);
      if (type == "table" && name == "preferences") {
        haveTable = true;
      } else {
        others.push_back("a " + type + " '" + name + "'");
      }
    }
    if (step != SQLITE_DONE) {
      code = step;
      detail = sqlite3_errmsg(database);
      return Shape::Foreign;
    }
  }
  if (!haveTable && others.empty()) return Shape::Empty;
  if (!haveTable) {
    detail = "the database holds other tables, not a saved game";
    return Shape::Foreign;
  }
  std::vector<std::string> columns;
  {
    Statement info(database, "PRAGMA table_info(preferences);");
    while (info && sqlite3_step(info.Get()) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(info.Get(), 1);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
  }
  for (const char* ours : OurColumns) {
    if (std::find(columns.begin(), columns.end(), ours) == columns.end()) {
      detail = std::string("the table has no column '") + ours + "'";
      return Shape::Foreign;
    }
  }
  for (const std::string& column : columns) {
    if (std::find(std::begin(OurColumns), std::end(OurColumns), column) == std::end(OurColumns))
      others.push_back("a column '" + column + "'");
  }
  if (others.empty()) return Shape::Ours;
  detail = "its table has a shape this version does not know (";
  for (size_t i = 0; i < others.size(); ++i) detail += (i ? ", " : "") + others[i];
  detail += ")";
  return Shape::Newer;
}

int QueryInt(sqlite3* database, const char* sql, int& result, std::string& error) {
  std::string text;
  int code = QueryText(database, sql, text, error);
  if (code == SQLITE_OK) result = std::atoi(text.c_str());
  return code;
}

// Does a stored cell hold what its kind says? A value of another storage class comes from a
// damaged page or from outside, and would read as some other number.
bool CellFitsKind(sqlite3_stmt* statement, int column, int kind) {
  int type = sqlite3_column_type(statement, column);
  switch (kind) {
    case IntegerKind: {
      if (type != SQLITE_INTEGER) return false;
      sqlite3_int64 value = sqlite3_column_int64(statement, column);
      return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    }
    case FloatKind:
      return type == SQLITE_FLOAT || type == SQLITE_INTEGER;
    case TextKind:
      return type == SQLITE_TEXT;
    default:
      return false;
  }
}

// Reads what can still be read of a damaged file, row by row in the table's own order, and
// keeps every value that passes its checks.
void Salvage(sqlite3* database, SqlitePreferenceStore::OpenResult& result) {
  Statement select(database, "SELECT key, position, kind, value FROM preferences;");
  if (!select) return;
  sqlite3_stmt* statement = select.Get();
  struct Row {
    long long Position;
    std::string Key;
    PreferenceStore::Value Value;
  };
  std::vector<Row> rows;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(statement, 0);
    std::string key = keyText ? reinterpret_cast<const char*>(keyText) : "";
    int kind = sqlite3_column_int(statement, 2);
    bool fits = sqlite3_column_type(statement, 0) == SQLITE_TEXT && !key.empty() &&
                sqlite3_column_type(statement, 1) == SQLITE_INTEGER && CellFitsKind(statement, 3, kind);
    if (!fits) {
      result.LostKeys.push_back(key.empty() ? "(a row without a key)" : key);
      continue;
    }
    Row row{sqlite3_column_int64(statement, 1), key, std::int32_t{0}};
    if (kind == IntegerKind) {
      row.Value = static_cast<std::int32_t>(sqlite3_column_int(statement, 3));
    } else if (kind == FloatKind) {
      row.Value = ToFloat(sqlite3_column_double(statement, 3));
    } else {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
      row.Value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 3)));
    }
    rows.push_back(std::move(row));
  }
  result.SalvageReachedTheEnd = step == SQLITE_DONE;
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Position < b.Position; });
  for (Row& row : rows) result.Salvaged.insert_or_assign(row.Key, std::move(row.Value));
}

}  // namespace

const FileLock& SqlitePreferenceStore::Lock() const {
  static const FileLock none;
  return locks.empty() ? none : locks.front();
}

void SqlitePreferenceStore::ValueFree::operator()(sqlite3_value* value) const { sqlite3_value_free(value); }

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& path, Access access) {
  auto failed = [&](const char* verb, Failure why, const std::string& error) {
    OpenResult result;
    result.Error = verb + (" " + path + ": " + error);
    result.Why = why;
    result.Detail = error;
    return result;
  };
  std::string headerError;
  if (Failure why = CheckHeader(path, headerError); why != Failure::None) return failed("cannot read", why, headerError);
  const bool readOnly = access == Access::ReadOnly;
  sqlite3* database = nullptr;
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
    std::string error = database ? sqlite3_errmsg(database) : "out of memory";
    sqlite3_close(database);
    return failed("cannot open", Failure::Unusable, error);
  }
  sqlite3_busy_timeout(database, 2000);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(database, path, access));
  auto fail = [&](Failure why, const std::string& error) {
    OpenResult result = failed("cannot read", why, error);
    if (why == Failure::Damaged) Salvage(database, result);
    return result;
  };
  std::string error;
  // The check comes before anything that could write, so a damaged file is never written
  // to. It also rolls back a save that a crash interrupted, from its journal.
  std::string verdict;
  int code = QueryText(database, "PRAGMA quick_check;", verdict, error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  if (verdict != "ok") return fail(Failure::Damaged, verdict);
  Shape shape = CheckShape(database, error, code);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  if (shape == Shape::Foreign) return fail(Failure::Damaged, error);
  if (shape == Shape::Newer) return fail(Failure::Incompatible, error);
  code = QueryInt(database, "PRAGMA user_version;", store->storedSchemaVersion, error);
  if (code != SQLITE_OK) return fail(Classify(code), error);
  if (store->storedSchemaVersion > SchemaVersion) {
    return fail(Failure::Incompatible, "it was written by a newer version of the game (store version " +
                                           std::to_string(store->storedSchemaVersion) + "; this version knows up to " +
                                           std::to_string(SchemaVersion) + ")");
  }
  if (store->storedSchemaVersion < 0) {
    // No version of the game ever wrote a version below 0: the file was made by something else.
    return fail(Failure::Incompatible, "its store version " + std::to_string(store->storedSchemaVersion) +
                                           " is not one any version of the game writes (this version knows 0 to " +
                                           std::to_string(SchemaVersion) + ")");
  }
  if (readOnly) {
    // A copy without the table is no saved game; the player's own store may start empty.
    if (shape == Shape::Empty) return fail(Failure::Damaged, "it holds no saved game");
  } else {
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
    if (shape == Shape::Empty) {
      code = Execute(database, CreateTableSql("preferences").c_str(), error);
      if (code != SQLITE_OK) return fail(Classify(code), error);
      store->createdNow = true;
    }
  }
  code = store->ReadAll(error);
  if (code != SQLITE_OK) {
    // A table named like ours that still fails to read is not a save this store can read.
    Failure why = (code & 0xff) == SQLITE_ERROR ? Failure::Damaged : Classify(code);
    return fail(why, error);
  }
  OpenResult result;
  result.Store = std::move(store);
  return result;
}

bool SqlitePreferenceStore::Migrate(std::string& error) {
  if (!NeedsMigration()) return true;
  if (access == Access::ReadOnly) {
    error = "cannot migrate " + path + ": it was opened read-only";
    return false;
  }
  WaitForBackgroundSave();
  // The first stores declared the value column ANY, which has numeric affinity: SQLite turned
  // texts that look like numbers into numbers and gave them back with fewer digits. The table
  // is rebuilt with a BLOB column, which keeps every value exactly as bound, and the texts
  // that were turned into numbers become texts again.
  std::string valueType;
  {
    Statement info(database, "SELECT type FROM pragma_table_info('preferences') WHERE name = 'value';");
    if (info && sqlite3_step(info.Get()) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(info.Get(), 0);
      valueType = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  std::string steps = "BEGIN IMMEDIATE;";
  if (valueType != "BLOB") {
    steps += CreateTableSql("preferences_migrated") +
             "INSERT INTO preferences_migrated (key, position, kind, value)"
             " SELECT key, position, kind,"
             " CASE WHEN kind = " + std::to_string(TextKind) +
             " AND typeof(value) IN ('integer', 'real') THEN CAST(value AS TEXT) ELSE value END FROM preferences;"
             "DROP TABLE preferences;"
             "ALTER TABLE preferences_migrated RENAME TO preferences;";
  }
  steps += "PRAGMA user_version = " + std::to_string(SchemaVersion) + ";COMMIT;";
  if (Execute(database, steps.c_str(), error) != SQLITE_OK) {
    std::string ignored;
    Execute(database, "ROLLBACK;", ignored);
    error = "cannot migrate " + path + ": " + error;
    return false;
  }
  const int migratedFrom = storedSchemaVersion;
  storedSchemaVersion = SchemaVersion;
  if (ReadAll(error) != SQLITE_OK) {
    error = "cannot read " + path + " after migrating it: " + error;
    return false;
  }
  Log::Info("PreferenceStore: migrated " + path + " from store version " + std::to_string(migratedFrom) + " to " +
            std::to_string(SchemaVersion));
  return true;
}

bool SqlitePreferenceStore::ReplaceWith(const std::string& file, std::string& error) {
  if (access == Access::ReadOnly) {
    error = "cannot write " + path + ": it was opened read-only";
    return false;
  }
  // The copy is checked as a store of this game before a single page of it is taken.
  OpenResult source = Open(file, Access::ReadOnly);
  if (!source.Store) {
    error = source.Error;
    return false;
  }
  WaitForBackgroundSave();
  sqlite3_backup* copy = sqlite3_backup_init(database, "main", source.Store->database, "main");
  if (!copy) {
    error = "cannot write " + path + ": " + sqlite3_errmsg(database);
    return false;
  }
  const int step = sqlite3_backup_step(copy, -1);
  const int finish = sqlite3_backup_finish(copy);
  if (step != SQLITE_DONE || finish != SQLITE_OK) {
    error = "cannot write " + path + ": " + sqlite3_errstr(step != SQLITE_DONE ? step : finish);
    return false;
  }
  storedSchemaVersion = source.Store->storedSchemaVersion;
  createdNow = false;
  if (ReadAll(error) != SQLITE_OK) {
    error = "cannot read " + path + " after replacing it: " + error;
    return false;
  }
  return true;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  WaitForBackgroundSave();
  unknownRows.clear();
  sqlite3_close(database);
}

int SqlitePreferenceStore::ReadAll(std::string& error) {
  // The position column keeps the order in which the keys were first stored.
  Statement select(database, "SELECT key, kind, value, position FROM preferences ORDER BY position;");
  sqlite3_stmt* statement = select.Get();
  if (!statement) {
    error = sqlite3_errmsg(database);
    return sqlite3_errcode(database);
  }
  tsl::ordered_map<std::string, Value> contents;
  std::vector<UnknownRow> unknown;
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
      default: {
        // A later version's kind of value: this version cannot read it, but it is the
        // player's, so every save writes it back exactly as it was.
        UnknownRow row;
        row.Key = key;
        row.Kind = sqlite3_column_int64(statement, 1);
        row.Position = sqlite3_column_int64(statement, 3);
        row.Value.reset(sqlite3_value_dup(sqlite3_column_value(statement, 2)));
        if (!row.Value) {
          error = "out of memory";
          return SQLITE_NOMEM;
        }
        Log::Warning(std::string("PreferenceStore: keeping key '") + key + "' of a kind this version does not know (" +
                     std::to_string(row.Kind) + ") as it is");
        unknown.push_back(std::move(row));
      }
    }
  }
  if (step != SQLITE_DONE) {
    error = sqlite3_errmsg(database);
    return step;
  }
  unknownRows = std::move(unknown);
  Load(std::move(contents));
  return SQLITE_OK;
}

bool SqlitePreferenceStore::WriteAll(const tsl::ordered_map<std::string, Value>& contents, std::string& error) {
  if (access == Access::ReadOnly) {
    error = "cannot save to " + path + ": it was opened read-only";
    Log::Error("PreferenceStore: " + error);
    return false;
  }
  if (Execute(database, "BEGIN IMMEDIATE;", error) != SQLITE_OK) {
    error = "cannot save to " + path + ": " + error;
    Log::Error("PreferenceStore: " + error);
    return false;
  }
  bool ok = Execute(database, "DELETE FROM preferences;", error) == SQLITE_OK;
  // The version goes into the same transaction as the contents, so a store never claims a
  // shape its table does not have.
  if (ok) {
    const std::string stamp = "PRAGMA user_version = " + std::to_string(SchemaVersion) + ";";
    ok = Execute(database, stamp.c_str(), error) == SQLITE_OK;
  }
  if (ok) {
    Statement insert(database, "INSERT INTO preferences (key, position, kind, value) VALUES (?1, ?4, ?2, ?3);");
    ok = static_cast<bool>(insert);
    if (!ok) error = sqlite3_errmsg(database);
    long long position = 0;
    for (auto it = contents.begin(); ok && it != contents.end(); ++it) {
      sqlite3_stmt* statement = insert.Get();
      sqlite3_reset(statement);
      sqlite3_bind_int64(statement, 4, position++);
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
    // Rows of unknown kinds go back after the game's own, unless the game has since stored a
    // value of its own under the same key.
    for (auto it = unknownRows.begin(); ok && it != unknownRows.end(); ++it) {
      if (contents.find(it->Key) != contents.end()) continue;
      sqlite3_stmt* statement = insert.Get();
      sqlite3_reset(statement);
      sqlite3_bind_text(statement, 1, it->Key.c_str(), static_cast<int>(it->Key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(statement, 2, it->Kind);
      sqlite3_bind_value(statement, 3, it->Value.get());
      sqlite3_bind_int64(statement, 4, position++);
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
    error = "cannot save to " + path + ": " + error;
    Log::Error("PreferenceStore: " + error);
  }
  return ok;
}

}  // namespace engine
