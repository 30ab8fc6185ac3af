// A damaged save that gives nothing back falls back to its backups: the newest backup that
// reads takes the save's place (the damaged file kept, one message naming the backup), a
// damaged newer backup is passed over, and a new game starts only when no backup reads.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr double Day = 86400;
// 2027-01-10 12:00:00 UTC, when the damage is found.
constexpr double FoundAt = 1'799'582'400;

// Gives an empty string for a file that cannot be opened, so comparing two results shows little
// unless one of them is known to hold something.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the next step opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs one or more statements separated by semicolons. A failed ASSERT in here returns from this
// function alone, and the caller goes on.
void RunSql(const fs::path& database, const std::string& sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(connection);
}

// Returns the first column of the first row, or -1 when the query fails or has no row. It opens
// read-only so that asking does not alter the file about to be damaged, and finalizing a null
// statement does nothing.
int QueryInt(const fs::path& database, const std::string& sql) {
  sqlite3* connection = nullptr;
  sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  int value = -1;
  if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    value = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(connection);
  return value;
}

// Leaves the journal of a transaction that never ended beside another database.
std::string HotJournalOfAnotherDatabase(const fs::path& other) {
  // 300 rows of 500 random bytes come to about 150,000 bytes, spread over many pages.
  RunSql(other, "CREATE TABLE notes (text BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 300) INSERT INTO notes SELECT randomblob(500) FROM n;");
  // The transaction is left open by a process that simply ends, since closing the connection here
  // would roll it back and delete the journal. RunSql has closed its own connection by now, so
  // none is carried across the fork.
  const pid_t child = ::fork();
  if (child == 0) {
    sqlite3* connection = nullptr;
    if (sqlite3_open(other.c_str(), &connection) != SQLITE_OK) ::_exit(3);
    // A cache of one page forces changed pages into the database before any commit, and SQLite has
    // to write their old content to the journal first. That is what leaves a journal that asks to
    // be rolled back.
    const char* sql = "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN IMMEDIATE; UPDATE notes SET text = randomblob(500);";
    ::_exit(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return ReadBytes(other.string() + "-journal");
}

class DamagedSaveFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("crafter-fallback-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The save lives one level below root, so the other database can be made in root without
    // appearing in the game's folder. The folder itself comes into being when WriteSave opens the
    // store.
    folder = root / "data";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path StoreFile() const { return folder / PlayerStoreFileName; }

  // A save of several pages whose every level is `level`, as the game would have left it.
  void WriteSave(int level) {
    // The store is closed again on return, so a test can then change the file's bytes with no
    // connection holding it.
    auto opened = OpenPlayerStore(folder.string());
    ASSERT_TRUE(opened.Store) << opened.Message;
    for (int index = 0; index < 300; ++index) {
      opened.Store->SetInt("generator" + std::to_string(index) + "_Level", level);
      opened.Store->SetString("currency" + std::to_string(index) + "_Amount", std::to_string(index * 1000.5));
    }
    ASSERT_TRUE(opened.Store->Save());
  }
  // Two good backups a day apart (levels 1 and 2), then a newer one that is itself damaged;
  // the save itself holds level 3.
  void WriteSaveWithBackups() {
    BackupSet backups(folder.string());
    WriteSave(1);
    ASSERT_TRUE(backups.BackUp(StoreFile().string(), FoundAt - 2 * Day).Ok);
    WriteSave(2);
    ASSERT_TRUE(backups.BackUp(StoreFile().string(), FoundAt - Day).Ok);
    // An hour before the damage is found makes this the newest backup by name, and the one that is
    // tried first.
    WriteBytes(folder / BackupSet::FolderName / BackupSet::NameFor(FoundAt - 3600), "no database at all");
    WriteSave(3);
  }

  fs::path root;
  fs::path folder;
};

TEST_F(DamagedSaveFallbackTest, EachDamageThatLeavesNothingToReadRestartsOnTheNewestBackupThatReads) {
  struct Case {
    const char* Note;
    std::function<void(const fs::path& store, const fs::path& scratch)> Damage;
  };
  const Case cases[] = {
      {"the hot journal of another database beside the save",
       [](const fs::path& store, const fs::path& scratch) {
         // SQLite takes a journal of this name for the save's own and, on opening, would play the
         // other database's pages back into the save.
         WriteBytes(store.string() + "-journal", HotJournalOfAnotherDatabase(scratch / "other.sqlite"));
       }},
      {"byte 0 of the table's root page flipped",
       [](const fs::path& store, const fs::path&) {
         const int page = QueryInt(store, "SELECT rootpage FROM sqlite_master WHERE name = 'preferences';");
         const int size = QueryInt(store, "PRAGMA page_size;");
         // Also catches the -1 of a failed query. Page 1 is left out because it starts with the
         // file header.
         ASSERT_GT(page, 1);
         std::string bytes = ReadBytes(store);
         // Pages count from 1, so with 4096-byte pages root page 2 starts at byte 4096. That byte
         // tells the kind of page, and flipping its eight bits, such as 13 to 242, leaves a value
         // that stands for no kind.
         bytes[static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size)] ^= 0xFF;
         WriteBytes(store, bytes);
       }},
      {"page 3 zeroed, the pages behind it intact",
       [](const fs::path& store, const fs::path&) {
         const int size = QueryInt(store, "PRAGMA page_size;");
         std::string bytes = ReadBytes(store);
         // Zeroing page 3 touches the bytes from 2 * size up to 3 * size, and the check makes sure
         // that page 4 and more lie behind it.
         ASSERT_GT(bytes.size(), static_cast<std::size_t>(4 * size));
         std::fill_n(bytes.begin() + 2 * size, size, '\0');
         WriteBytes(store, bytes);
       }},
      {"random bytes over the whole file",
       [](const fs::path& store, const fs::path&) { WriteBytes(store, std::string(20000, '\x5a')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Note);
    // The case before has left a restored save, a kept file and its backups here, which would
    // change what this one finds.
    fs::remove_all(folder);
    // An ASSERT inside the helper would end just the helper. This ends the test as well when the
    // setup fails.
    ASSERT_NO_FATAL_FAILURE(WriteSaveWithBackups());
    c.Damage(StoreFile(), root);
    // Read before the store is opened, so the comparison below shows that neither the opening nor
    // a journal rolled back into the save changed the kept file.
    const std::string damaged = ReadBytes(StoreFile());
    FakeClock clock(FoundAt);
    // Built after the setup, so the warnings counted below come from this opening.
    LogCapture capture;
    PlayerStoreResult result = OpenPlayerStore(folder.string(), clock);
    ASSERT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage) << result.Message;
    ASSERT_TRUE(result.CanStart());
    // The backup dated 10 January 11:00 is newer but does not read, so the one of 9 January 12:00
    // is expected.
    const std::string newest = BackupSet::NameFor(FoundAt - Day);
    EXPECT_EQ(result.RestoredBackup, newest);
    EXPECT_EQ(result.Message, "The saved game could not be read, so the game goes on from its newest backup that "
                              "reads, made 2027-01-09T12:00:00Z (" + newest + "). The damaged file was kept as " +
                                  result.KeptDamagedFile + ".");
    // The passed-over backup is named in the log; the damaged save is kept as it was.
    const std::string passedOver = "PlayerStore: the backup " +
                                   (folder / BackupSet::FolderName / BackupSet::NameFor(FoundAt - 3600)).string() +
                                   " cannot take the damaged save's place: ";
    const auto warnings = capture.Messages(LogLevel::Warning);
    // Counts the lines that start with this text, so other warnings may be logged beside it.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [&](const std::string& line) { return line.rfind(passedOver, 0) == 0; }),
              1);
    // The level tells the source: 3 would be the damaged save, 1 the older backup.
    EXPECT_EQ(result.Store->GetInt("generator299_Level"), 2);
    // 300 levels and 300 amounts, so nothing was lost on the way back.
    EXPECT_EQ(result.Store->Values().size(), 600u);
    EXPECT_EQ(ReadBytes(result.KeptDamagedFile), damaged);
    // The restored save saves and reopens like any other.
    result.Store->SetInt("generator0_Level", 7);
    ASSERT_TRUE(result.Store->Save());
    // Lets go of the store first, so that what the next opening reads has to come from the file.
    result.Store.reset();
    PlayerStoreResult again = OpenPlayerStore(folder.string(), clock);
    ASSERT_EQ(again.Status, PlayerStoreStatus::Opened) << again.Message;
    EXPECT_EQ(again.Store->GetInt("generator0_Level"), 7);
    // Level 2 beside the new 7 shows that the save wrote the restored values too, and not just the
    // changed one.
    EXPECT_EQ(again.Store->GetInt("generator1_Level"), 2);
  }
}

TEST_F(DamagedSaveFallbackTest, ANewGameStartsOnlyWhenNoBackupReads) {
  WriteSave(3);
  fs::create_directories(folder / BackupSet::FolderName);
  for (double age : {Day, 2 * Day}) {
    // The names are proper backup names, so both files are listed and tried, and the message below
    // counts 2.
    WriteBytes(folder / BackupSet::FolderName / BackupSet::NameFor(FoundAt - age), "no database at all");
  }
  // 20000 equal bytes hold neither a database header nor a page that could be read.
  WriteBytes(StoreFile(), std::string(20000, '\x5a'));
  FakeClock clock(FoundAt);
  LogCapture capture;
  PlayerStoreResult result = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage) << result.Message;
  // An empty name tells the caller that no backup was used. The status is the same as after a
  // restore, so this field is what sets the two outcomes apart.
  EXPECT_TRUE(result.RestoredBackup.empty());
  EXPECT_TRUE(result.Store->Values().empty());
  EXPECT_EQ(result.Message, "The saved game could not be read and none of its 2 backups could be read, so a new game "
                            "has started. The old file was kept as " + result.KeptDamagedFile + ".");
  EXPECT_EQ(BackupSet(folder.string()).List().size(), 2u) << "the backups that did not read are left as they are";
}

}  // namespace
}  // namespace engine
