// crafter save list and restore, run as a player runs them: the program on a data folder
// with backups in it. Every failure is one line naming the file, exit status 1 and the save
// byte for byte as it was; a usage error exits 2.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ShellCommand.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/support/AmountNotation.h"

namespace fs = std::filesystem;

namespace {

using testing_shell::CommandOutput;
using testing_shell::RunShell;

// Backups of the past: a restore stamps its own backup with the real time.
constexpr double Made = 1'768'464'000.0;  // 2026-01-15T08:00:00Z
// The names carry the backup time in UTC: `Made` is 08:00:00, so the first backup ends in
// T080000Z, and the one made at `Made + 3600` ends in T090000Z. Changing `Made` means changing
// both names.
const std::string Older = "backup-20260115T080000Z.sqlite";
const std::string Newer = "backup-20260115T090000Z.sqlite";

// Opened as binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder whose files can be read and whose names can be listed, by anyone, but in which
// nothing can be made.
constexpr fs::perms ReadAndEnterOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// Gives each test its own data folder holding a current save at wood level 9 and two backups, at
// levels 5 and 7. Because the three levels differ, one integer read back from a store tells which
// of them is in place.
class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders. The path does not change during a test, so calling SetUp again rebuilds the
    // same one.
    root = fs::temp_directory_path() / ("crafter-save-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    // Open to everyone, because some cases run the program under another account, which has to get
    // through this folder to reach the data.
    fs::permissions(root, fs::perms::all);
    data = root / "data";
    // Two backups of an earlier game, then the game goes on.
    Play(5, "1234567", 2);
    // Each backup copies the save as it stands at that moment, so the order of plays and backups
    // decides the contents: level 5 goes into `Older`, level 7 into `Newer`.
    ASSERT_TRUE(engine::BackupSet(data.string()).BackUp(Store().string(), Made).Ok);
    Play(7, "2e9", 2);
    ASSERT_TRUE(engine::BackupSet(data.string()).BackUp(Store().string(), Made + 3600).Ok);
    // Not backed up here, so the current save differs from both backups in level, money and
    // prestige.
    Play(9, "5e12", 3);
  }
  // Also called by hand between the cases of the bad input test, so it must leave nothing behind
  // that would disturb the next SetUp.
  void TearDown() override {
    std::error_code ignored;
    // Cases take permissions away, and a folder its owner cannot write to cannot be emptied. A
    // folder gets its permissions back before the iterator steps into it, so its contents are
    // reached too.
    for (auto& entry : fs::recursive_directory_iterator(root, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  fs::path Store() const { return data / engine::PlayerStoreFileName; }
  fs::path Backups() const { return data / engine::BackupSet::FolderName; }

  // Writes one state of the game through the same opening call the other tests use. The store is
  // released when the function returns, which matters because a restore is refused while an opened
  // store is still held.
  void Play(int woodLevel, const std::string& money, int prestige) {
    engine::LogCapture quiet;
    engine::PlayerStoreResult opened = engine::OpenPlayerStore(data.string(), engine::FakeClock(Made));
    ASSERT_TRUE(opened.CanStart()) << opened.Message;
    opened.Store->SetInt("wood_Level", woodLevel);
    // With wood above 0, stick at 1 and plank at 0, the listing must count 2 generators owned: a
    // stored level of 0 does not count.
    opened.Store->SetInt("stick_Level", 1);
    opened.Store->SetInt("plank_Level", 0);
    opened.Store->SetString("vimble_Amount", money);
    opened.Store->SetInt("PrestigeLevel", prestige);
    ASSERT_TRUE(opened.Store->Save());
  }

  // Returns -1 both when the store cannot be opened and when the key is absent, so either one
  // fails a comparison with an expected level. Opening read only keeps the check from altering the
  // file under test.
  int StoredWoodLevel() {
    engine::LogCapture quiet;
    auto opened = engine::SqlitePreferenceStore::Open(Store().string(), engine::SqlitePreferenceStore::Access::ReadOnly);
    return opened.Store ? opened.Store->GetInt("wood_Level", -1) : -1;
  }

  // Keeps the order of List(), newest first. Tests depend on that when they take `names[0]` as the
  // backup just made.
  std::vector<std::string> BackupNames() const {
    std::vector<std::string> names;
    for (const auto& entry : engine::BackupSet(data.string()).List()) names.push_back(entry.Name);
    return names;
  }

  // Root is no ordinary player: permissions do not bind it, so the cases that need them run
  // the program as an account they bind (see CrafterAsOrdinaryUser).
  CommandOutput Crafter(const std::string& arguments, bool asOrdinaryUser = false) const {
    std::string program = CRAFTER_BINARY;
    if (asOrdinaryUser) {
      program = testing_shell::CrafterAsOrdinaryUser(root / "ordinary");
      // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
      // returning void.
      EXPECT_FALSE(program.empty()) << "the program cannot be copied where an ordinary account reaches it";
    }
    // Error output is merged into the captured text, so a test that compares the whole text also
    // proves that nothing else was printed on either stream.
    return RunShell(program + " " + arguments + " --data-dir " + data.string() + " 2>&1");
  }

  // Everything a test makes lies under this folder, including the folder for the ordinary
  // account's program and the second game's data, so removing it cleans up all of it.
  fs::path root;
  fs::path data;
};

// Expected amounts go through the game's own formatter, so these tests check which amount is shown
// and not how the notation spells it.
std::string Money(double amount) { return game::AmountNotation::Format(amount, game::Notation::Letters); }

}  // namespace

// Takes the backup folder through three states: two backups in it, no folder at all, and a plain
// file where the folder should be. Only the last is a failure.
TEST_F(SaveCommandTest, ListPrintsEachBackupWithWhatItHolds) {
  CommandOutput out = Crafter("save list");
  EXPECT_EQ(out.Status, 0) << out.Text;
  EXPECT_NE(out.Text.find("Backups in " + Backups().string() + ", newest first:\n"), std::string::npos) << out.Text;
  const std::size_t newer = out.Text.find(Newer), older = out.Text.find(Older);
  ASSERT_NE(newer, std::string::npos) << out.Text;
  ASSERT_NE(older, std::string::npos) << out.Text;
  EXPECT_LT(newer, older) << "newest first";
  // Cuts from the backup's name to the end of its line, so a value found in the result belongs to
  // that backup and not to its neighbour.
  auto lineAt = [&](std::size_t at) { return out.Text.substr(at, out.Text.find('\n', at) - at); };
  const std::string newerLine = lineAt(newer), olderLine = lineAt(older);
  EXPECT_NE(newerLine.find("2026-01-15 09:00:00"), std::string::npos) << newerLine;
  EXPECT_NE(newerLine.find("money " + Money(2e9) + ", 2 generators owned, prestige level 2"), std::string::npos) << newerLine;
  EXPECT_NE(olderLine.find("2026-01-15 08:00:00"), std::string::npos) << olderLine;
  EXPECT_NE(olderLine.find("money " + Money(1234567) + ", 2 generators owned, prestige level 2"), std::string::npos)
      << olderLine;

  // A missing folder is the normal state before any backup was made, so the command must still
  // exit 0.
  fs::remove_all(Backups());
  out = Crafter("save list");
  EXPECT_EQ(out.Status, 0) << out.Text;
  EXPECT_EQ(out.Text.rfind("No backups in " + Backups().string() + " yet", 0), 0u) << out.Text;

  // Works only because the folder was removed above. The temporary stream closes at the end of the
  // statement, so the file is complete before the program runs.
  std::ofstream(Backups()) << "a file where the folder should be";
  out = Crafter("save list");
  EXPECT_EQ(out.Status, 1) << out.Text;
  EXPECT_EQ(out.Text, "crafter: cannot read the backup folder " + Backups().string() + ": Not a directory\n");
}

TEST_F(SaveCommandTest, ListNamesABackupItCannotReadAndShowsTheRest) {
  // The name has the form of a real backup, so the listing takes it up. At 4096 bytes it is long
  // enough to be refused for its content; the 50 byte file in the bad input test is refused for
  // its length.
  std::ofstream(Backups() / "backup-20260114T080000Z.sqlite", std::ios::binary) << std::string(4096, 'x');
  CommandOutput out = Crafter("save list");
  // One unreadable backup makes the whole command exit 1, even though the others are still listed.
  EXPECT_EQ(out.Status, 1) << out.Text;
  EXPECT_NE(out.Text.find("crafter: cannot read " + (Backups() / "backup-20260114T080000Z.sqlite").string() +
                          ": file is not a database\n"),
            std::string::npos)
      << out.Text;
  // A different wording from the error line's "cannot read", so this match has to come from
  // somewhere else in the output.
  EXPECT_NE(out.Text.find("cannot be read"), std::string::npos) << out.Text;
  EXPECT_NE(out.Text.find(Newer), std::string::npos) << out.Text;
}

TEST_F(SaveCommandTest, RestoreBacksUpTheCurrentSaveThenPutsTheBackupInItsPlace) {
  // Confirms the starting point; without it, finding level 5 afterwards would not prove that the
  // restore changed anything.
  ASSERT_EQ(StoredWoodLevel(), 9);
  CommandOutput out = Crafter("save restore " + Older);
  ASSERT_EQ(out.Status, 0) << out.Text;
  EXPECT_EQ(StoredWoodLevel(), 5);
  EXPECT_NE(out.Text.find("Restored " + Older + " (money " + Money(1234567)), std::string::npos) << out.Text;
  std::vector<std::string> names = BackupNames();
  // The two backups from SetUp and the one the restore made of the save it replaced. That one is
  // stamped with the real time, later than `Made`, so it comes first.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_NE(out.Text.find("The save as it was is backed up as " + names[0] + "."), std::string::npos) << out.Text;
  {
    // Opened in a scope of its own, so the backup is closed again before the next command restores
    // from it.
    auto before = engine::SqlitePreferenceStore::Open((Backups() / names[0]).string(),
                                                      engine::SqlitePreferenceStore::Access::ReadOnly);
    ASSERT_TRUE(before.Store) << before.Error;
    EXPECT_EQ(before.Store->GetInt("wood_Level"), 9) << "the save replaced is itself a backup";
    EXPECT_EQ(before.Store->GetInt("PrestigeLevel"), 3);
  }
  // The restore can be undone the same way.
  out = Crafter("save restore " + names[0]);
  ASSERT_EQ(out.Status, 0) << out.Text;
  EXPECT_EQ(StoredWoodLevel(), 9);
  // Asks for the exact status and not just CanStart(), so a restored save has to open as an
  // ordinary existing one.
  engine::PlayerStoreResult reopened = engine::OpenPlayerStore(data.string(), engine::FakeClock(Made));
  EXPECT_EQ(reopened.Status, engine::PlayerStoreStatus::Opened) << reopened.Message;
}

TEST_F(SaveCommandTest, RestoreIsRefusedWhileTheGameRunsOnTheFolder) {
  engine::LogCapture quiet;
  // Must stay alive until the end of the test: holding this result is what makes the folder count
  // as in use for the program, which runs as a separate process.
  engine::PlayerStoreResult running = engine::OpenPlayerStore(data.string(), engine::FakeClock(Made));
  ASSERT_TRUE(running.CanStart()) << running.Message;
  const std::string before = ReadBytes(Store());
  CommandOutput out = Crafter("save restore " + Older);
  EXPECT_EQ(out.Status, 1) << out.Text;
  EXPECT_EQ(out.Text, "crafter: cannot restore while the game runs on the data folder " + data.string() +
                          "; close it first\n");
  EXPECT_EQ(ReadBytes(Store()), before);
  // The refusal has to come before the current save is backed up, or a third name would appear
  // here.
  EXPECT_EQ(BackupNames(), (std::vector<std::string>{Newer, Older}));
}

// Runs a table of cases, each on a freshly built folder: arrange the damage, note the save and the
// backup names, run the restore, then check that both are unchanged.
TEST_F(SaveCommandTest, BadInputIsOneLineAndLeavesTheSaveAsItWas) {
  // SetUp makes no file of this name, so each case can create it without touching the two good
  // backups.
  const fs::path made = Backups() / "backup-20260101T000000Z.sqlite";
  // sqlite3_open creates a missing file and opens an existing one, so this serves both to make a
  // foreign database and to alter a copied backup.
  auto writeDatabase = [&](const std::string& sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(made.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
  };
  // A copy of a good backup with one value the game would refuse at an import.
  auto holding = [&](const std::string& key, engine::PreferenceStore::Value value) {
    // `key` and `value` are captured by copy because the returned function runs long after this
    // call has ended. The rest are captured by reference and last as long as the test.
    return [&, key, value] {
      fs::copy_file(Backups() / Older, made);
      engine::LogCapture quiet;
      auto opened = engine::SqlitePreferenceStore::Open(made.string());
      ASSERT_TRUE(opened.Store) << opened.Error;
      // The type held decides the setter: -4 is stored as an integer, 1e6f as a float. A value of
      // another type would be left unwritten.
      if (const auto* whole = std::get_if<std::int32_t>(&value)) opened.Store->SetInt(key, *whole);
      if (const auto* number = std::get_if<float>(&value)) opened.Store->SetFloat(key, *number);
      ASSERT_TRUE(opened.Store->Save());
    };
  };
  struct Case {
    const char* What;
    // Run only after the folder is rebuilt for its case; damage done while the table is being
    // filled would be wiped by the next SetUp.
    std::function<void()> Arrange;
    std::string Name;      // the operand of restore
    std::string Expected;  // the start of the one line
    bool AsOrdinaryUser = false;
  };
  const std::string noBackup = "crafter: there is no backup ";
  // The paths built into the table stay right although the folder is rebuilt for each case, since
  // `root` comes out the same each time. The 5000 byte name shows the limit on echoed input: its
  // first 80 bytes, then "..." and the full length.
  const std::vector<Case> cases = {
      {"a backup that does not exist", [] {}, "backup-20300101T000000Z.sqlite",
       noBackup + "'backup-20300101T000000Z.sqlite' in " + Backups().string()},
      {"a path out of the folder", [] {}, "../preferences.sqlite", noBackup + "'../preferences.sqlite' in "},
      {"a backup's whole path", [] {}, (Backups() / Older).string(), noBackup + "'" + (Backups() / Older).string().substr(0, 40)},
      {"a path that walks back in", [] {}, "../backups/" + Older, noBackup + "'../backups/" + Older},
      {"a name of unbounded length", [] {}, std::string(5000, 'b'), noBackup + "'" + std::string(80, 'b') + "...' (5000 bytes)"},
      {"a backup that is not a database",
       [&] { std::ofstream(made, std::ios::binary) << std::string(4096, 'x'); }, made.filename().string(),
       "crafter: cannot restore " + made.string() + ": file is not a database"},
      {"a backup cut short",
       [&] {
         // A database file in SQLite's format starts with a 100 byte header, so the first 50 bytes
         // of a good backup cannot be a whole one.
         const std::string bytes = ReadBytes(Backups() / Older);
         std::ofstream(made, std::ios::binary) << bytes.substr(0, 50);
       },
       made.filename().string(), "crafter: cannot restore " + made.string() + ": the file is too short to be a database"},
      {"a backup whose pages are damaged",
       [&] {
         std::string bytes = ReadBytes(Backups() / Older);
         // Starts at 100 to leave the SQLite header intact: the file still looks like a database
         // and the damage shows only when its pages are read. Every later byte changes, since the
         // xor value is not 0.
         for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         std::ofstream(made, std::ios::binary) << bytes;
       },
       made.filename().string(), "crafter: cannot restore " + made.string() + ": "},
      {"a database of something else", [&] { writeDatabase("CREATE TABLE songs (title TEXT);"); },
       made.filename().string(), "crafter: cannot restore " + made.string() + ": the database holds other tables"},
      {"a backup of a newer version",
       [&] {
         // Copied first, so only the version number sets this file apart from a backup that
         // restores.
         fs::copy_file(Backups() / Older, made);
         writeDatabase("PRAGMA user_version = 9;");
       },
       made.filename().string(), "crafter: cannot restore " + made.string() + ": it was written by a newer version"},
      {"a backup holding a level below 0", holding("wood_Level", std::int32_t{-4}), made.filename().string(),
       "crafter: cannot restore " + made.string() + ": \"wood_Level\" holds -4, out of its range"},
      {"a backup holding a progress longer than its cycle", holding("wood_Progress", 1e6f), made.filename().string(),
       "crafter: cannot restore " + made.string() + ": \"wood_Progress\" holds 1e+06, out of its range from 0 to "},
      {"a backup that cannot be read",
       [&] {
         fs::copy_file(Backups() / Older, made);
         fs::permissions(made, fs::perms::none);
       },
       made.filename().string(), "crafter: cannot restore " + made.string() + ": ", true},
      {"a data folder that cannot be written",
       [&] {
         // Everything inside is opened to the ordinary account first, so that the folder's own
         // permissions are the only obstacle. The iterator does not visit `data` itself, which is
         // set on the next line.
         for (const auto& entry : fs::recursive_directory_iterator(data)) fs::permissions(entry.path(), fs::perms::all);
         fs::permissions(data, ReadAndEnterOnly);
       },
       Older, "crafter: Cannot write to the data folder " + data.string() + ": ", true},
      {"a backup folder that cannot take the current save",
       [&] {
         for (const auto& entry : fs::recursive_directory_iterator(data)) fs::permissions(entry.path(), fs::perms::all);
         fs::permissions(data, fs::perms::all);
         // Must follow the loop, which would otherwise open this folder again. With the data
         // folder writable, the run gets as far as backing up the current save and fails there.
         fs::permissions(Backups(), ReadAndEnterOnly);
       },
       Older,
       "crafter: cannot restore " + Older + ": the current save must be backed up first, but cannot write " +
           (Backups() / ".incomplete-").string(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The test framework has already run SetUp once, so that folder goes first. The framework's
    // own TearDown cleans up after the last case.
    TearDown();
    SetUp();
    c.Arrange();
    // Taken after Arrange, so what the case itself changed does not count as a change made by the
    // program.
    const std::string before = ReadBytes(Store());
    const std::vector<std::string> backupsBefore = BackupNames();
    // Single quotes make the shell pass the name on as one unaltered argument.
    CommandOutput out = Crafter("save restore '" + c.Name + "'", c.AsOrdinaryUser);
    EXPECT_EQ(out.Status, 1) << out.Text;
    // Only the start is compared, since several messages end in details the table leaves open. The
    // newline count below still holds the output to a single line.
    EXPECT_EQ(out.Text.rfind(c.Expected, 0), 0u) << out.Text;
    EXPECT_EQ(std::count(out.Text.begin(), out.Text.end(), '\n'), 1) << out.Text;
    EXPECT_EQ(ReadBytes(Store()), before);
    EXPECT_EQ(BackupNames(), backupsBefore);
  }
}

TEST_F(SaveCommandTest, UsageErrorsExitTwoAndTouchNothing) {
  struct Case {
    const char* Arguments;
    const char* Expected;
  };
  // In the escape case the shell's printf turns \033 into a real escape character, and the message
  // must show it as the four characters \x1b instead of sending it to the terminal.
  const Case cases[] = {
      {"save", "crafter: save needs what to do: list | restore NAME | export FILE | import FILE\n"},
      {"save frob", "crafter: save has no action 'frob'; it takes list | restore NAME | export FILE | import FILE\n"},
      {"save export", "crafter: save export needs FILE\n"},
      {"save import a.json b.json", "crafter: save import takes no argument 'b.json'\n"},
      {"save restore", "crafter: save restore needs NAME\n"},
      {"save restore a b", "crafter: save restore takes no argument 'b'\n"},
      {"save list extra", "crafter: save list takes no argument 'extra'\n"},
      {"save export ''", "crafter: save export needs FILE, not an empty name\n"},
      {"save import ''", "crafter: save import needs FILE, not an empty name\n"},
      {"save \"$(printf 'fr\\033ob')\"", "crafter: save has no action 'fr\\x1bob'"},
      {"save list --hours 3", "crafter: --hours is an option of crafter sim and crafter sweep, not of crafter save\n"},
  };
  // Read once before the loop: the cases share one folder, so a change made by any of them shows
  // in the checks at the end.
  const std::string before = ReadBytes(Store());
  for (const Case& c : cases) {
    CommandOutput out = Crafter(c.Arguments);
    EXPECT_EQ(out.Status, 2) << c.Arguments << "\n" << out.Text;
    EXPECT_EQ(out.Text.rfind(c.Expected, 0), 0u) << c.Arguments << "\n" << out.Text;
    EXPECT_NE(out.Text.find("usage: crafter save"), std::string::npos) << out.Text;
  }
  EXPECT_EQ(ReadBytes(Store()), before);
  EXPECT_EQ(BackupNames(), (std::vector<std::string>{Newer, Older}));
}

// A backup made by an earlier version (no store version, the value column declared ANY) is
// listed and restored as it is, read only, and the restored store is then brought up to date.
TEST_F(SaveCommandTest, ABackupOfAnEarlierVersionIsBroughtUpToDateOnceRestored) {
  const std::string name = "backup-20260110T000000Z.sqlite";
  const fs::path old = Backups() / name;
  {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &database), SQLITE_OK);
    // Sets no user_version, which SQLite then reports as 0. The rows hold key, position, kind and
    // value: kind 0 is read back below as an integer, kind 2 as a string.
    ASSERT_EQ(sqlite3_exec(database,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, position INTEGER NOT NULL,"
                           " kind INTEGER NOT NULL, value ANY) WITHOUT ROWID;"
                           "INSERT INTO preferences VALUES ('wood_Level', 0, 0, 4), ('vimble_Amount', 1, 2, '1234.5');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
  }
  // Taken before the listing, so the later comparison covers both the list and the restore.
  const std::string oldBytes = ReadBytes(old);
  CommandOutput out = Crafter("save list");
  EXPECT_EQ(out.Status, 0) << out.Text;
  // Only `wood_Level` is above 0, hence "1 generator" in the singular, and the absent prestige key
  // is shown as level 0.
  EXPECT_NE(out.Text.find("money " + Money(1234.5) + ", 1 generator owned, prestige level 0"), std::string::npos)
      << out.Text;
  out = Crafter("save restore " + name);
  ASSERT_EQ(out.Status, 0) << out.Text;
  EXPECT_EQ(ReadBytes(old), oldBytes) << "a backup is only read";
  engine::LogCapture quiet;
  auto restored = engine::SqlitePreferenceStore::Open(Store().string(), engine::SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(restored.Store) << restored.Error;
  EXPECT_EQ(restored.Store->StoredSchemaVersion(), engine::SqlitePreferenceStore::SchemaVersion);
  EXPECT_FALSE(restored.Store->NeedsMigration());
  EXPECT_EQ(restored.Store->GetInt("wood_Level"), 4);
  EXPECT_EQ(restored.Store->GetString("vimble_Amount"), "1234.5");
  // The replaced save had prestige level 3. Its absence shows that the restore swaps the whole
  // store and does not merge keys.
  EXPECT_FALSE(restored.Store->HasKey("PrestigeLevel")) << "nothing of the replaced save is left";
}

// The window's game on this folder and on a fresh one, side by side on a virtual display:
// the save that was there is backed up at the start (a first run has nothing to back up),
// and a restore while the game runs is refused through the game's own claim on the folder.
TEST_F(SaveCommandTest, TheWindowsGameBacksUpAtTheStartAndARestoreWaitsForItToEnd) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  const fs::path fresh = root / "fresh";
  // Leak detection is off because a leak reported at exit would change the exit status, and the
  // test requires 0 from both games.
  const std::string game = std::string("ASAN_OPTIONS=detect_leaks=0 ") + CRAFTER_BINARY + " play --data-dir ";
  // Starts both games in the background, gives them three seconds to come up, tries the restore,
  // then ends them. `wait` returns each game's status: a process killed outright by TERM would
  // give 143, so 0 means the game handled the signal and ended normally.
  const std::string script = game + data.string() + " >/dev/null 2>&1 & saved=$!; " + game + fresh.string() +
                             " >/dev/null 2>&1 & fresh=$!; sleep 3; " + CRAFTER_BINARY + " save restore " + Older +
                             " --data-dir " + data.string() + "; echo restore=$?; kill -TERM $saved $fresh; wait $saved; "
                             "echo saved=$?; wait $fresh; echo fresh=$?";
  // The single quotes leave $!, $? and the variables to the inner shell, which is the one that
  // started the games. With -a, xvfb-run picks a free display number.
  CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  EXPECT_NE(out.Text.find("crafter: cannot restore while the game runs on the data folder " + data.string() +
                          "; close it first\nrestore=1\n"),
            std::string::npos)
      << out.Text;
  EXPECT_NE(out.Text.find("saved=0"), std::string::npos) << out.Text;
  EXPECT_NE(out.Text.find("fresh=0"), std::string::npos) << out.Text;
  const std::vector<std::string> names = BackupNames();
  // Two from SetUp and one made when the game started; the refused restore must add none.
  ASSERT_EQ(names.size(), 3u) << out.Text;
  EXPECT_EQ(names[1], Newer);
  auto atStart = engine::SqlitePreferenceStore::Open((Backups() / names[0]).string(),
                                                     engine::SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(atStart.Store) << atStart.Error;
  EXPECT_EQ(atStart.Store->GetInt("wood_Level"), 9) << "the save as the game found it";
  EXPECT_EQ(StoredWoodLevel(), 9);
  EXPECT_TRUE(fs::exists(fresh / engine::PlayerStoreFileName));
  // The fresh game did create its store, so the missing backup folder means that it found nothing
  // to back up, not that it failed to start.
  EXPECT_FALSE(fs::exists(fresh / engine::BackupSet::FolderName));
}
