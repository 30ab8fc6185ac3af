// A store written by an earlier version of the game is backed up, then brought up to date in
// one transaction. The fixture is a store of the first shape: no version in its header and
// a value column declared ANY, whose numeric affinity turned texts that look like numbers
// into numbers.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr double Start = 1'800'000'000.0;  // 2027-01-15T08:00:00Z

// Binary mode keeps the bytes untranslated, as whole files are compared. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the file if it is missing, which is how the fixtures are made. A failed ASSERT leaves
// only this helper; the calling test runs on.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(database);
}

// Every row of a query, its cells joined by spaces.
std::vector<std::string> Rows(const fs::path& file, const std::string& sql) {
  sqlite3* database = nullptr;
  std::vector<std::string> rows;
  // Read-only, so looking at a store can neither create the file nor change it. A file that does
  // not open gives no rows, which then fails the caller's comparison.
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(database, sql.c_str(), -1, &query, nullptr) == SQLITE_OK) {
    while (sqlite3_step(query) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(query); ++column) {
        // SQLite returns a null pointer for a NULL cell, and a std::string must not be built from
        // that.
        const unsigned char* text = sqlite3_column_text(query, column);
        row += (column ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(query);
  sqlite3_close(database);
  return rows;
}

// SQLite derives a column's affinity from the declared type's name, and ANY matches none of its
// patterns, so in this table it means NUMERIC. '1234.5' is stored as a real and '1800000000' as an
// integer, while 'Ada' stays a text.
constexpr const char* FirstShapeTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, position INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " value ANY) WITHOUT ROWID;";
// BLOB gives the column no affinity, so values keep the type with which they were inserted.
constexpr const char* CurrentShapeTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, position INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " value BLOB) WITHOUT ROWID;";
// Kinds: 0 integer, 1 float, 2 text.
constexpr const char* SavedRows =
    "INSERT INTO preferences VALUES ('wood_Level', 0, 0, 101), ('vimble_Amount', 1, 2, '1234.5'),"
    " ('TimeShutdown_DoubleAsString', 2, 2, '1800000000'), ('PlayerName', 3, 2, 'Ada'), ('wood_Progress', 4, 1, 0.25);";

// typeof gives the type in which SQLite really stored a value, which may differ from what the
// row's kind says.
const std::string ValueTypes = "SELECT key, typeof(value) FROM preferences ORDER BY position;";
const std::string ValueColumn = "SELECT type FROM pragma_table_info('preferences') WHERE name = 'value';";

class StoreMigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. SetUp also clears what an interrupted run may have left.
    folder = fs::temp_directory_path() /
             ("crafter-migration-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / PlayerStoreFileName;
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  fs::path file;
  // Stands still at Start, so the time in a backup's file name can be predicted.
  FakeClock clock{Start};
};

}  // namespace

TEST_F(StoreMigrationTest, AStoreOfTheFirstShapeIsBackedUpThenBroughtUpToDate) {
  RunSql(file, std::string(FirstShapeTable) + SavedRows);
  // Guards the fixture: if the old table had kept the text as it was, the checks after the
  // migration would prove nothing. Row 1 is 'vimble_Amount' because the query sorts by position.
  ASSERT_EQ(Rows(file, ValueTypes)[1], "vimble_Amount real") << "the fixture has the old shape's fault";
  LogCapture log;
  PlayerStoreResult opened = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << opened.Message;
  // The name carries the fake clock's time in UTC.
  const fs::path backup = folder / BackupSet::FolderName / "backup-20270115T080000Z.sqlite";
  EXPECT_EQ(fs::path(opened.MigrationBackup), backup);

  // The backup is the store as it was, shape, version and values.
  EXPECT_EQ(Rows(backup, ValueColumn), (std::vector<std::string>{"ANY"}));
  EXPECT_EQ(Rows(backup, "PRAGMA user_version;"), (std::vector<std::string>{"0"}));
  // The kind column still says 2 for the amounts although their values had become numbers. That is
  // what lets the migration turn them back into texts.
  EXPECT_EQ(Rows(backup, "SELECT key, kind, value FROM preferences ORDER BY position;"),
            (std::vector<std::string>{"wood_Level 0 101", "vimble_Amount 2 1234.5", "TimeShutdown_DoubleAsString 2 1800000000",
                                      "PlayerName 2 Ada", "wood_Progress 1 0.25"}));

  // The store: this version's shape and version, every text a text, every value as read before.
  SqlitePreferenceStore& store = *opened.Store;
  EXPECT_FALSE(store.NeedsMigration());
  EXPECT_EQ(store.GetInt("wood_Level"), 101);
  EXPECT_EQ(store.GetString("vimble_Amount"), "1234.5");
  EXPECT_EQ(store.GetString("TimeShutdown_DoubleAsString"), "1800000000");
  EXPECT_EQ(store.GetString("PlayerName"), "Ada");
  EXPECT_EQ(store.GetFloat("wood_Progress"), 0.25f);
  EXPECT_EQ(Rows(file, ValueColumn), (std::vector<std::string>{"BLOB"}));
  EXPECT_EQ(Rows(file, "PRAGMA user_version;"), (std::vector<std::string>{std::to_string(SqlitePreferenceStore::SchemaVersion)}));
  EXPECT_EQ(Rows(file, ValueTypes),
            (std::vector<std::string>{"wood_Level integer", "vimble_Amount text", "TimeShutdown_DoubleAsString text",
                                      "PlayerName text", "wood_Progress real"}));
  // The log names the resolved path, and the temporary folder may be reached through a symbolic
  // link, so the expected text is made canonical as well.
  EXPECT_TRUE(log.Contains("PreferenceStore: migrated " + fs::canonical(file).string() + " from store version 0 to " +
                           std::to_string(SqlitePreferenceStore::SchemaVersion)));

  // What the old shape could not keep, the new one does.
  store.SetString("vimble_Amount", "0.30000000000000004");
  ASSERT_TRUE(store.Save());
  // Closes the first store, so that the second open reads what was saved to the file.
  opened.Store.reset();
  PlayerStoreResult reopened = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(reopened.Status, PlayerStoreStatus::Opened) << reopened.Message;
  EXPECT_EQ(reopened.Store->GetString("vimble_Amount"), "0.30000000000000004");
  EXPECT_TRUE(reopened.MigrationBackup.empty()) << "an up-to-date store is not backed up again";
  EXPECT_EQ(BackupSet(folder.string()).List().size(), 1u);
}

TEST_F(StoreMigrationTest, AStoreWithoutAVersionInTodaysShapeIsBackedUpAndStamped) {
  RunSql(file, std::string(CurrentShapeTable) + SavedRows);
  LogCapture quiet;
  // Including typeof makes the comparison catch a value that changed its type but still prints the
  // same, such as the text '1234.5' turned into a real.
  const std::vector<std::string> rowsBefore = Rows(file, "SELECT key, position, kind, value, typeof(value) FROM preferences;");
  PlayerStoreResult opened = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << opened.Message;
  // The table already has the current shape, but the missing version alone makes it an older
  // store, so it gets a backup before the stamp.
  EXPECT_FALSE(opened.MigrationBackup.empty());
  EXPECT_EQ(opened.Store->StoredSchemaVersion(), SqlitePreferenceStore::SchemaVersion);
  EXPECT_EQ(Rows(file, "SELECT key, position, kind, value, typeof(value) FROM preferences;"), rowsBefore);
  EXPECT_EQ(Rows(opened.MigrationBackup, "SELECT key, position, kind, value, typeof(value) FROM preferences;"), rowsBefore);
}

TEST_F(StoreMigrationTest, ANewStoreIsNoOlderStore) {
  LogCapture log;
  PlayerStoreResult opened = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << opened.Message;
  // A new file has no version stamp either, so version 0 alone must not count as old; otherwise a
  // first start would back up an empty store.
  EXPECT_FALSE(opened.Store->NeedsMigration());
  EXPECT_TRUE(opened.MigrationBackup.empty());
  EXPECT_FALSE(fs::exists(folder / BackupSet::FolderName));
  EXPECT_EQ(log.Count(LogLevel::Information), 0);
}

// Without a backup there is no migration: the store stays byte for byte as it was.
TEST_F(StoreMigrationTest, AStoreThatCannotBeBackedUpIsLeftAsItWas) {
  RunSql(file, std::string(FirstShapeTable) + SavedRows);
  const std::string before = ReadBytes(file);
  // A plain file under the folder's name makes creating the folder fail for every user, which
  // removing write permission would not do for root.
  std::ofstream(folder / BackupSet::FolderName) << "a file where the backups should go";
  LogCapture quiet;
  PlayerStoreResult opened = OpenPlayerStore(folder.string(), clock);
  EXPECT_EQ(opened.Status, PlayerStoreStatus::Unusable);
  EXPECT_FALSE(opened.CanStart());
  // Only the start of the message is compared, as the system's reason follows the last colon and
  // differs between platforms.
  EXPECT_EQ(opened.Message.rfind("The saved game " + fs::canonical(file).string() +
                                     " is from an earlier version and must be backed up before it is brought up to "
                                     "date, but cannot make the backup folder " +
                                     (folder / BackupSet::FolderName).string() + ": ",
                                 0),
            0u)
      << opened.Message;
  // Comparing bytes rather than rows also catches a change to the header, such as a new version
  // stamp.
  EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace engine
