/*
 * Checks that typed values under string keys survive in memory, in SQLite files, through saves on
 * a worker thread and through the replacement of one store by another. The usual path is to clear
 * a file path, open a store there, change its contents in memory, save, and read the file again
 * through a second store. Where a test needs rows, locks or files that the store would not make
 * itself, it works on the file through sqlite3 directly. Inner braces set the order: they close
 * one store or connection before the next step relies on the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

using namespace engine;

namespace {

// Only the folder is created; the file itself is left absent so that a test starts from nothing.
// The process id keeps parallel runs apart. A repeated call with the same name deletes the file,
// so a test that needs its contents keeps the returned path.
std::filesystem::path TemporaryFile(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / ("crafter-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto path = folder / name;
  std::filesystem::remove(path);
  return path;
}

}  // namespace

TEST(PreferenceStoreTest, TypedValuesAndDefaults) {
  MemoryPreferenceStore store;
  store.SetInt("level", 4);
  store.SetFloat("progress", 1.5f);
  store.SetString("amount", "12.5");
  EXPECT_TRUE(store.HasKey("level"));
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetFloat("progress"), 1.5f);
  EXPECT_EQ(store.GetString("amount"), "12.5");
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  // A value of another type reads as the default.
  EXPECT_EQ(store.GetInt("progress", -1), -1);
  // The stored text "12.5" looks like a number but is not parsed: the type under which a value was
  // stored decides, not its content.
  EXPECT_EQ(store.GetFloat("amount", 2.0f), 2.0f);
  EXPECT_EQ(store.GetString("level", "none"), "none");
  // A key holds one value of one type. Storing a float replaces the integer 4 together with its
  // type, so GetInt then falls back to its default.
  store.SetFloat("level", 2.0f);
  EXPECT_EQ(store.GetInt("level", 0), 0);
  EXPECT_EQ(store.GetFloat("level"), 2.0f);
}

TEST(PreferenceStoreTest, FileWrittenByOneProcessIsReadByAnother) {
  auto path = TemporaryFile("cross-process.sqlite");
  // A separate process shares no memory with the reader below, so the values can reach it only
  // through the file.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = SqlitePreferenceStore::Open(path.string());
    // _exit ends the child without running the destructors or exit handlers it inherited from the
    // test runner. It also skips the store's destructor, so the file holds what Save wrote. The
    // exit code tells the parent which step failed: 2 for opening, 3 for saving.
    if (!opened.Store) ::_exit(2);
    opened.Store->SetInt("wood_Level", 12);
    opened.Store->SetFloat("wood_Progress", 0.25f);
    opened.Store->SetString("vimble_Amount", "1234.5");
    // The smallest positive float is lost by rounding to zero or by printing too few digits, so
    // reading it back exactly shows that the file keeps the full value.
    opened.Store->SetFloat("odd", std::numeric_limits<float>::denorm_min());
    ::_exit(opened.Store->Save() ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit code means something only if the child ended normally, so this is checked before
  // WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto reopened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(reopened.Store) << reopened.Error;
  PreferenceStore& store = *reopened.Store;
  EXPECT_EQ(store.GetInt("wood_Level"), 12);
  EXPECT_EQ(store.GetFloat("wood_Progress"), 0.25f);
  EXPECT_EQ(store.GetString("vimble_Amount"), "1234.5");
  EXPECT_EQ(store.GetFloat("odd"), std::numeric_limits<float>::denorm_min());
  // Keys come back in the order in which they were first stored.
  std::vector<std::string> keys;
  for (const auto& entry : store.Values()) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"wood_Level", "wood_Progress", "vimble_Amount", "odd"}));
}

TEST(PreferenceStoreTest, UnsavedChangesAreNotWritten) {
  auto path = TemporaryFile("unsaved.sqlite");
  {
    auto opened = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(opened.Store);
    opened.Store->SetInt("kept", 1);
    ASSERT_TRUE(opened.Store->Save());
    // Both changes come after the save and the store then closes without another one. Closing must
    // not write them, so the file still has "kept" and never gets "lost".
    opened.Store->SetInt("lost", 2);
    opened.Store->DeleteKey("kept");
  }
  auto reopened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(reopened.Store);
  EXPECT_TRUE(reopened.Store->HasKey("kept"));
  EXPECT_FALSE(reopened.Store->HasKey("lost"));
}

TEST(PreferenceStoreTest, OpeningInAMissingFolderFailsWithAReason) {
  auto opened = SqlitePreferenceStore::Open("/nonexistent-folder-for-crafter/preferences.sqlite");
  EXPECT_FALSE(opened.Store);
  // The message has to name the path, as the caller gets no store to ask about it.
  EXPECT_NE(opened.Error.find("/nonexistent-folder-for-crafter/preferences.sqlite"), std::string::npos);
}

TEST(PreferenceStoreTest, ValuesWrittenFromOutsideReadAsTheirKindAllows) {
  // Rows as another program could leave them: a value of another type than its kind says,
  // a double beyond the float's range, an unknown kind, a missing value.
  struct Row {
    const char* Key;
    int Kind;
    // Pasted into the INSERT as SQL source, so the quotes belong to the value: 'abc' is a text,
    // while NULL and 2.75 are literals.
    const char* ValueSql;
  };
  const Row rows[] = {
      {"huge", 1, "1e300"}, {"minusHuge", 1, "-1e300"}, {"textAsFloat", 1, "'abc'"}, {"textAsInteger", 0, "'12x'"},
      {"realAsInteger", 0, "2.75"}, {"nullText", 2, "NULL"}, {"unknownKind", 7, "1"}, {"fine", 0, "5"},
  };
  auto path = TemporaryFile("outside.sqlite");
  {
    // Opening a new file creates the preferences table that the INSERT statements below rely on;
    // the scope closes the store before they run.
    auto created = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(created.Store) << created.Error;
  }
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  int position = 0;
  for (const Row& row : rows) {
    std::string sql = "INSERT INTO preferences VALUES ('" + std::string(row.Key) + "', " + std::to_string(position++) +
                      ", " + std::to_string(row.Kind) + ", " + row.ValueSql + ");";
    ASSERT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(database);

  // Has to exist before Open, because the unknown kind is reported while the rows are being read.
  LogCapture capture;
  auto opened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(opened.Store) << opened.Error;
  const PreferenceStore& store = *opened.Store;
  // 1e300 fits a double but is far beyond the largest float, about 3.4e38, so it becomes infinity
  // with its sign kept.
  EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("minusHuge"), -std::numeric_limits<float>::infinity());
  // The default is for a missing key or another kind. This row's kind is float, so its text is
  // converted instead: 'abc' has no leading number and gives 0. In the same way '12x' gives 12,
  // 2.75 loses its fraction, and NULL becomes an empty text.
  EXPECT_EQ(store.GetFloat("textAsFloat", -1), 0.0f);
  EXPECT_EQ(store.GetInt("textAsInteger", -1), 12);
  EXPECT_EQ(store.GetInt("realAsInteger", -1), 2);
  EXPECT_EQ(store.GetString("nullText", "x"), "");
  EXPECT_FALSE(store.HasKey("unknownKind"));
  EXPECT_EQ(store.GetInt("fine"), 5);
  EXPECT_TRUE(capture.Contains("PreferenceStore: keeping key 'unknownKind' of a kind this version does not know (7) as it is"));
}

// A later version may store a kind of value this one cannot read. It is the player's all the
// same: saves write it back exactly, unless the game stores a value of its own there.
TEST(PreferenceStoreTest, ValuesOfAnUnknownKindOutliveEverySave) {
  auto path = TemporaryFile("future-kind.sqlite");
  {
    auto created = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(created.Store) << created.Error;
  }
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  // Kind 9 is unknown to the store. 'future' is left alone by the test, 'taken' is overwritten,
  // and 'wood_Level' is an ordinary integer beside them. The blob holds a zero byte, which
  // handling it as a C string would cut short.
  ASSERT_EQ(sqlite3_exec(database,
                         "INSERT INTO preferences VALUES ('future', 0, 9, x'00ff10'), ('taken', 1, 9, 2.5), "
                         "('wood_Level', 2, 0, 4);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
  {
    LogCapture quiet;
    auto opened = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(opened.Store) << opened.Error;
    EXPECT_EQ(opened.Store->KeptUnknownRowCount(), 2);
    EXPECT_FALSE(opened.Store->HasKey("future"));
    opened.Store->SetInt("wood_Level", 5);
    opened.Store->SetString("taken", "the game's own");
    ASSERT_TRUE(opened.Store->Save());
    // The second save shows that the first did not use up the kept row: a store that wrote it back
    // only once would lose it here.
    ASSERT_TRUE(opened.Store->Save());
  }
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // quote() renders the value as an SQL literal, so its type shows in the text: X'..' for a blob,
  // quotes for a text, bare digits for an integer. An apostrophe inside a text comes out doubled.
  ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT key, kind, quote(value) FROM preferences ORDER BY key;", -1, &query,
                               nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(query) == SQLITE_ROW) {
    // The pointers from sqlite3_column_text last only until the next step, so the cells are copied
    // into a string at once.
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + " " +
                   std::to_string(sqlite3_column_int(query, 1)) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(query, 2)));
  }
  sqlite3_finalize(query);
  sqlite3_close(database);
  EXPECT_EQ(rows, (std::vector<std::string>{"future 9 X'00FF10'", "taken 2 'the game''s own'", "wood_Level 0 5"}));
}

TEST(PreferenceStoreTest, EverySaveStampsTheStoreVersion) {
  auto path = TemporaryFile("version.sqlite");
  {
    auto opened = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(opened.Store);
    // Opening a new file does not stamp it; the version stays 0 until the first save.
    EXPECT_EQ(opened.Store->StoredSchemaVersion(), 0);
    opened.Store->SetInt("wood_Level", 1);
    ASSERT_TRUE(opened.Store->Save());
  }
  auto reopened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(reopened.Store);
  EXPECT_EQ(reopened.Store->StoredSchemaVersion(), SqlitePreferenceStore::SchemaVersion);
}

// A save on the worker thread writes the contents as they were when it started; what changes
// meanwhile stays unsaved for the next save, and a save on the caller's thread waits for it.
TEST(PreferenceStoreTest, ABackgroundSaveWritesItsCopyAndTakesTurnsWithSave) {
  auto path = TemporaryFile("background.sqlite");
  {
    auto opened = SqlitePreferenceStore::Open(path.string());
    ASSERT_TRUE(opened.Store) << opened.Error;
    PreferenceStore& store = *opened.Store;
    EXPECT_EQ(store.CollectBackgroundSave(), PreferenceStore::BackgroundSave::None);
    store.SetInt("wood_Level", 1);
    ASSERT_TRUE(store.SaveInBackground());
    // The copy is taken when the save starts, so the contents count as saved from then on, before
    // the worker has finished. The next SetInt makes them unsaved again.
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_FALSE(store.SaveInBackground()) << "one background save at a time";
    store.SetInt("wood_Level", 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Waiting also collects the outcome, which is why the collect call below finds None.
    store.WaitForBackgroundSave();
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(store.CollectBackgroundSave(), PreferenceStore::BackgroundSave::None) << "collected once";
    {
      auto reader = SqlitePreferenceStore::Open(path.string());
      ASSERT_TRUE(reader.Store) << reader.Error;
      // The file has 1, the value at the start of the save, though the store already held 2 while
      // the worker could still be writing.
      EXPECT_EQ(reader.Store->GetInt("wood_Level"), 1);
    }
    ASSERT_TRUE(store.SaveInBackground());
    store.SetInt("wood_Level", 3);
    ASSERT_TRUE(store.Save());
    // Three writes: the first background save, the second one, which Save waited for, and Save
    // itself with the value 3.
    EXPECT_EQ(store.SaveCount(), 3);
    // Closing while a save runs waits for it.
    store.SetInt("wood_Level", 4);
    ASSERT_TRUE(store.SaveInBackground());
  }
  auto reopened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(reopened.Store) << reopened.Error;
  EXPECT_EQ(reopened.Store->GetInt("wood_Level"), 4);
}

TEST(PreferenceStoreTest, AFailedBackgroundSaveIsCountedAndLeavesTheContentsUnsaved) {
  auto path = TemporaryFile("background-failed.sqlite");
  auto opened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(opened.Store) << opened.Error;
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, so the worker's save cannot get it. The store is
  // opened beforehand, as creating its table needs that lock too.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture quiet;
  opened.Store->SetInt("wood_Level", 7);
  ASSERT_TRUE(opened.Store->SaveInBackground());
  PreferenceStore::BackgroundSave outcome;
  // A finished outcome is handed out once, so the loop keeps the value that ended it instead of
  // asking again.
  while ((outcome = opened.Store->CollectBackgroundSave()) == PreferenceStore::BackgroundSave::Running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(outcome, PreferenceStore::BackgroundSave::Failed);
  EXPECT_EQ(opened.Store->FailedSaveCount(), 1);
  EXPECT_NE(opened.Store->LastSaveError().find("database is locked"), std::string::npos) << opened.Store->LastSaveError();
  // Starting the save had marked the contents as saved; the failure must take that back, or the 7
  // would never be written. Once the lock is released, a plain Save succeeds.
  EXPECT_TRUE(opened.Store->HasUnsavedChanges());
  sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(opened.Store->Save());
}

// A restore replaces the whole store with another file's, page by page, and reads it again;
// a file that is not a store of this game leaves the store and its file as they were.
TEST(PreferenceStoreTest, ReplaceWithTakesAWholeOtherStoreOrNothing) {
  auto copyPath = TemporaryFile("replace-source.sqlite");
  {
    auto source = SqlitePreferenceStore::Open(copyPath.string());
    ASSERT_TRUE(source.Store) << source.Error;
    source.Store->SetInt("wood_Level", 4);
    source.Store->SetString("vimble_Amount", "0.30000000000000004");
    ASSERT_TRUE(source.Store->Save());
  }
  auto path = TemporaryFile("replace-target.sqlite");
  auto opened = SqlitePreferenceStore::Open(path.string());
  ASSERT_TRUE(opened.Store) << opened.Error;
  SqlitePreferenceStore& store = *opened.Store;
  store.SetInt("wood_Level", 9);
  // Present only in the target, this key tells a replacement from a merge: it must be gone after
  // the restore.
  store.SetInt("PrestigeLevel", 2);
  ASSERT_TRUE(store.Save());

  auto foreign = TemporaryFile("replace-foreign.sqlite");
  {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &database), SQLITE_OK);
    // A valid SQLite database without a preferences table, so the refusal rests on its contents
    // and not on a damaged file.
    ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE songs (title TEXT);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
  }
  std::string error;
  EXPECT_FALSE(store.ReplaceWith(foreign.string(), error));
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves
  // SQLite's own reason after it open.
  EXPECT_EQ(error.rfind("cannot read " + foreign.string() + ": ", 0), 0u) << error;
  EXPECT_FALSE(store.ReplaceWith(TemporaryFile("replace-missing.sqlite").string(), error));
  EXPECT_FALSE(std::filesystem::exists(TemporaryFile("replace-missing.sqlite"))) << "a missing copy is never made";
  EXPECT_EQ(store.GetInt("wood_Level"), 9);

  store.SetInt("wood_Level", 10);  // unsaved, and dropped by the restore
  ASSERT_TRUE(store.ReplaceWith(copyPath.string(), error)) << error;
  EXPECT_EQ(store.GetInt("wood_Level"), 4);
  EXPECT_FALSE(store.HasKey("PrestigeLevel"));
  EXPECT_FALSE(store.HasUnsavedChanges());
  // A second store reads the file itself, which shows that the restore reached the disk and not
  // just the open store's memory.
  auto reopened = SqlitePreferenceStore::Open(path.string(), SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(reopened.Store) << reopened.Error;
  EXPECT_EQ(reopened.Store->GetString("vimble_Amount"), "0.30000000000000004");
  EXPECT_FALSE(reopened.Store->HasKey("PrestigeLevel"));
}
