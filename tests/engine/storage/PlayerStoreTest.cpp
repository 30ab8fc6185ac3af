// Opening the player's store in a data folder: first runs, damaged files moved aside, a
// second running copy, and folders that cannot be written. Every case checks that nothing
// the player had was deleted or changed.
#include "engine/storage/PlayerStore.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// 2026-12-22 21:51:00 UTC.
constexpr double DamageSeconds = 1'797'976'260.0;
constexpr const char* DamageStamp = "20261222T215100Z";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every test gets a fresh folder of its own, removed afterwards even when a test made it
// read-only.
class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    std::replace(name.begin(), name.end(), '/', '-');
    root = fs::temp_directory_path() / ("crafter-player-store-" + std::to_string(::getpid())) / name;
    fs::remove_all(root);
    fs::create_directories(root);
    folder = root / "idle-crafter";
  }
  void TearDown() override {
    std::error_code ignored;
    for (auto& entry : fs::recursive_directory_iterator(root, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  fs::path StoreFile() const { return folder / PlayerStoreFileName; }

  // A real save of a few hundred keys, large enough to span several database pages.
  void WriteSave() {
    auto result = OpenPlayerStore(folder.string());
    ASSERT_EQ(result.Status, PlayerStoreStatus::Opened) << result.Message;
    for (int index = 0; index < 300; ++index) {
      result.Store->SetInt("generator" + std::to_string(index) + "_Level", index);
      result.Store->SetString("currency" + std::to_string(index) + "_Amount", std::to_string(index * 1000.5));
    }
    ASSERT_TRUE(result.Store->Save());
  }

  // The store an open gave saves like any other: a level written now reads back after the
  // store is closed and opened again.
  void ExpectSavesAndReopens(PlayerStoreResult& result, const Clock& clock, int level) {
    result.Store->SetInt("wood_Level", level);
    ASSERT_TRUE(result.Store->Save());
    result.Store.reset();
    auto again = OpenPlayerStore(folder.string(), clock);
    ASSERT_EQ(again.Status, PlayerStoreStatus::Opened) << again.Message;
    EXPECT_EQ(again.Store->GetInt("wood_Level"), level);
  }

  fs::path root;
  fs::path folder;
};

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// A valid SQLite database whose table has our name but not our columns.
void WriteForeignTable(const fs::path& path) {
  fs::remove(path);
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE preferences (name TEXT); INSERT INTO preferences VALUES ('x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
}

struct DamageCase {
  const char* Name;
  std::function<void(const fs::path& file, const std::string& good)> Damage;
};

const DamageCase DamageCases[] = {
    // Another program wrote over the file.
    {"RandomBytes", [](const fs::path& file, const std::string&) { WriteBytes(file, RandomBytes(20000, 7)); }},
    {"PlainText", [](const fs::path& file, const std::string&) { WriteBytes(file, "wood_Level=4\nstick_Level=2\n"); }},
    // A copy or a disk that stopped early: inside the header, after the first page, halfway.
    {"TruncatedInHeader", [](const fs::path& file, const std::string& good) { WriteBytes(file, good.substr(0, 50)); }},
    {"TruncatedToOnePage", [](const fs::path& file, const std::string& good) { WriteBytes(file, good.substr(0, 4096)); }},
    {"TruncatedHalfway",
     [](const fs::path& file, const std::string& good) { WriteBytes(file, good.substr(0, good.size() / 2)); }},
    // The header still says SQLite, but the pages behind it are noise.
    {"GarbageBehindHeader",
     [](const fs::path& file, const std::string& good) {
       WriteBytes(file, good.substr(0, 100) + RandomBytes(good.size() - 100, 11));
     }},
    // A database, but not one of ours: reading it would lose its contents just the same.
    {"ForeignTable", [](const fs::path& file, const std::string&) { WriteForeignTable(file); }},
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.Name; }

class DamagedStoreTest : public PlayerStoreTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_F(PlayerStoreTest, FirstRunMakesTheFolderAndAnEmptyStore) {
  fs::path deep = root / "not" / "there" / "yet";
  auto result = OpenPlayerStore(deep.string());
  ASSERT_EQ(result.Status, PlayerStoreStatus::Opened);
  ASSERT_TRUE(result.CanStart());
  EXPECT_TRUE(result.Message.empty());
  EXPECT_TRUE(result.Store->Values().empty());
  EXPECT_EQ(result.Store->Path(), (deep / PlayerStoreFileName).string());
  EXPECT_TRUE(result.Store->Lock().IsHeld());
  // The write check leaves nothing behind: only the store and its lock file.
  EXPECT_EQ(FileNames(deep), (std::vector<std::string>{PlayerStoreLockFileName, PlayerStoreFileName}));
}

TEST_F(PlayerStoreTest, ReopensWhatWasSaved) {
  WriteSave();
  auto result = OpenPlayerStore(folder.string());
  ASSERT_EQ(result.Status, PlayerStoreStatus::Opened);
  EXPECT_EQ(result.Store->GetInt("generator299_Level"), 299);
  EXPECT_EQ(result.Store->Values().size(), 600u);
}

TEST_F(PlayerStoreTest, AnEmptyFileIsANewStoreWithNothingToKeep) {
  // What a run that died between creating the file and its first write leaves behind.
  fs::create_directories(folder);
  WriteBytes(StoreFile(), "");
  auto result = OpenPlayerStore(folder.string());
  EXPECT_EQ(result.Status, PlayerStoreStatus::Opened);
  EXPECT_TRUE(result.Message.empty());
  EXPECT_EQ(FileNames(folder), (std::vector<std::string>{PlayerStoreLockFileName, PlayerStoreFileName}));
}

TEST_P(DamagedStoreTest, IsKeptUnderAStampedNameAndANewStoreStarts) {
  WriteSave();
  GetParam().Damage(StoreFile(), ReadBytes(StoreFile()));
  std::string damaged = ReadBytes(StoreFile());

  FakeClock clock(DamageSeconds + 0.75);
  auto result = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage) << result.Message;
  ASSERT_TRUE(result.CanStart());
  fs::path kept = folder / (std::string(PlayerStoreFileName) + ".damaged-" + DamageStamp);
  EXPECT_EQ(result.KeptDamagedFile, kept.string());
  EXPECT_FALSE(result.Reason.empty());
  // One line that says what happened and where the old file is.
  EXPECT_EQ(result.Message,
            "The saved game could not be read, so a new game has started. The old file was kept as " + kept.string() +
                ".");
  // The player's file is there, byte for byte.
  EXPECT_EQ(ReadBytes(kept), damaged);
  // The new store is empty, in the usual place, and saves and reopens like any other.
  EXPECT_TRUE(result.Store->Values().empty());
  ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReopens(result, clock, 1));
  EXPECT_EQ(ReadBytes(kept), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerStoreTest, DamageTwiceInOneSecondKeepsBothFiles) {
  FakeClock clock(DamageSeconds);
  fs::create_directories(folder);
  WriteBytes(StoreFile(), "first damaged file");
  ASSERT_EQ(OpenPlayerStore(folder.string(), clock).Status, PlayerStoreStatus::RecoveredFromDamage);
  WriteBytes(StoreFile(), "second damaged file");
  auto second = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(second.Status, PlayerStoreStatus::RecoveredFromDamage);
  std::string base = (folder / PlayerStoreFileName).string() + ".damaged-" + DamageStamp;
  EXPECT_EQ(second.KeptDamagedFile, base + "-2");
  EXPECT_EQ(ReadBytes(base), "first damaged file");
  EXPECT_EQ(ReadBytes(base + "-2"), "second damaged file");
}

TEST_F(PlayerStoreTest, AJournalBesideADamagedFileMovesWithIt) {
  // A journal belongs to its database: left behind, it would be played back into the new one.
  fs::create_directories(folder);
  WriteBytes(StoreFile(), RandomBytes(8192, 3));
  std::string journal = RandomBytes(4096, 5);
  WriteBytes(folder / (std::string(PlayerStoreFileName) + "-journal"), journal);
  FakeClock clock(DamageSeconds);
  auto result = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage);
  EXPECT_EQ(ReadBytes(result.KeptDamagedFile + "-journal"), journal);
  ExpectSavesAndReopens(result, clock, 2);
}

TEST_F(PlayerStoreTest, ASecondOpenInThisProcessIsRefusedAndTouchesNothing) {
  WriteSave();
  auto first = OpenPlayerStore(folder.string());
  ASSERT_EQ(first.Status, PlayerStoreStatus::Opened);
  std::string bytes = ReadBytes(StoreFile());
  auto names = FileNames(folder);

  auto second = OpenPlayerStore(folder.string());
  EXPECT_EQ(second.Status, PlayerStoreStatus::InUse);
  EXPECT_FALSE(second.CanStart());
  EXPECT_EQ(second.Message,
            "Another copy of the game is already running with the data folder " + folder.string() + ".");
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);
  EXPECT_EQ(FileNames(folder), names);

  // The claim ends with the store that holds it.
  first.Store.reset();
  EXPECT_EQ(OpenPlayerStore(folder.string()).Status, PlayerStoreStatus::Opened);
}

TEST_F(PlayerStoreTest, AnotherRunningProcessHoldsTheFolderUntilItEnds) {
  WriteSave();
  int ready[2], finish[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finish), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = OpenPlayerStore(folder.string());
    char status = held.Status == PlayerStoreStatus::Opened ? 'y' : 'n';
    (void)!::write(ready[1], &status, 1);
    char ignored;
    (void)!::read(finish[0], &ignored, 1);  // holds the store until the parent has looked
    ::_exit(0);
  }
  char status = 0;
  ASSERT_EQ(::read(ready[0], &status, 1), 1);
  ASSERT_EQ(status, 'y');
  std::string bytes = ReadBytes(StoreFile());

  auto refused = OpenPlayerStore(folder.string());
  EXPECT_EQ(refused.Status, PlayerStoreStatus::InUse);
  EXPECT_EQ(refused.Message.find('\n'), std::string::npos);
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);

  (void)!::write(finish[1], "x", 1);
  int exitStatus = 0;
  ::waitpid(child, &exitStatus, 0);
  for (int descriptor : {ready[0], ready[1], finish[0], finish[1]}) ::close(descriptor);
  auto after = OpenPlayerStore(folder.string());
  EXPECT_EQ(after.Status, PlayerStoreStatus::Opened);
  EXPECT_EQ(after.Store->GetInt("generator7_Level"), 7);
}

TEST_F(PlayerStoreTest, AFolderUnderARegularFileCannotBeMade) {
  // Root may write anywhere, but not below a file: this case holds for every user.
  WriteBytes(root / "plain-file", "not a folder");
  fs::path impossible = root / "plain-file" / "idle-crafter";
  auto result = OpenPlayerStore(impossible.string());
  EXPECT_EQ(result.Status, PlayerStoreStatus::Unusable);
  EXPECT_FALSE(result.CanStart());
  EXPECT_EQ(result.Message.rfind("Cannot create the data folder " + impossible.string() + ": ", 0), 0u)
      << result.Message;
  EXPECT_EQ(ReadBytes(root / "plain-file"), "not a folder");

  // A data folder path that is itself a file.
  auto onFile = OpenPlayerStore((root / "plain-file").string());
  EXPECT_EQ(onFile.Status, PlayerStoreStatus::Unusable);
  EXPECT_NE(onFile.Message.find((root / "plain-file").string()), std::string::npos);
  EXPECT_EQ(ReadBytes(root / "plain-file"), "not a folder");
}

namespace {

struct ChildOutcome {
  bool Ran = false;  // false when this user could not become another one
  PlayerStoreStatus Status = PlayerStoreStatus::Opened;
  std::string Message;
};

// Opens the store in a child process that is not root, so that permissions bind: root drops
// to the "nobody" account first. The folder's owner is then root, and nobody may not write.
ChildOutcome OpenAsOrdinaryUser(const fs::path& folder) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::close(channel[0]);
    if (::geteuid() == 0) {
      constexpr uid_t Nobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
    }
    auto result = OpenPlayerStore(folder.string());
    std::string report = std::to_string(static_cast<int>(result.Status)) + "\n" + result.Message;
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[512];
  ssize_t count;
  while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(count));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  ChildOutcome outcome;
  outcome.Ran = true;
  size_t newline = report.find('\n');
  outcome.Status = static_cast<PlayerStoreStatus>(std::stoi(report.substr(0, newline)));
  outcome.Message = report.substr(newline + 1);
  return outcome;
}

}  // namespace

TEST_F(PlayerStoreTest, AReadOnlyFolderIsNamedAndItsSaveKept) {
  WriteSave();
  std::string bytes = ReadBytes(StoreFile());
  // The temporary folders above must stay passable for the other user.
  fs::permissions(root, fs::perms::all);
  fs::permissions(root.parent_path(), fs::perms::all);
  for (const auto& name : FileNames(folder)) fs::permissions(folder / name, fs::perms::all);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  ChildOutcome outcome = OpenAsOrdinaryUser(folder);
  if (!outcome.Ran) GTEST_SKIP() << "cannot run as an ordinary user here, so a read-only folder cannot be tried";
  EXPECT_EQ(outcome.Status, PlayerStoreStatus::Unusable);
  EXPECT_EQ(outcome.Message.rfind("Cannot write to the data folder " + folder.string() + ": ", 0), 0u)
      << outcome.Message;
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);
}

TEST_F(PlayerStoreTest, AReadOnlyStoreFileIsNamedAndKept) {
  WriteSave();
  std::string bytes = ReadBytes(StoreFile());
  fs::permissions(root, fs::perms::all);
  fs::permissions(root.parent_path(), fs::perms::all);
  // The folder and the lock may be written by everyone; only the store file may not.
  fs::permissions(folder, fs::perms::all);
  fs::permissions(folder / PlayerStoreLockFileName, fs::perms::all);
  fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  ChildOutcome outcome = OpenAsOrdinaryUser(folder);
  if (!outcome.Ran) GTEST_SKIP() << "cannot run as an ordinary user here, so a read-only file cannot be tried";
  EXPECT_EQ(outcome.Status, PlayerStoreStatus::Unusable);
  EXPECT_EQ(outcome.Message,
            "Cannot write to the saved game " + StoreFile().string() + ": the file is read-only.");
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);
}

TEST(UtcFileStampTest, FormatsUtcSecondsAsACompactStamp) {
  struct Case {
    double Seconds;
    const char* Stamp;
  } cases[] = {
      {0.0, "19700101T000000Z"},
      {DamageSeconds, DamageStamp},
      {DamageSeconds + 0.999, DamageStamp},  // fractions never round up into the next second
      {951782400.0, "20000229T000000Z"},     // a leap day
  };
  for (const auto& c : cases) EXPECT_EQ(UtcFileStamp(c.Seconds), c.Stamp) << c.Seconds;
}

namespace {

// Leaves the journal of a write transaction that never ended beside the database, as a crash
// in the middle of a save does: a child process starts changing every row with a cache so
// small that the changes reach the file, and dies. Returns the journal's bytes.
std::string LeaveHotJournal(const fs::path& database, const char* change) {
  pid_t child = ::fork();
  if (child == 0) {
    sqlite3* connection = nullptr;
    if (sqlite3_open(database.c_str(), &connection) != SQLITE_OK) ::_exit(3);
    std::string sql = std::string("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN IMMEDIATE; ") + change;
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(4);
    ::_exit(0);  // no commit, no rollback, no close
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return ReadBytes(database.string() + "-journal");
}

void RunSql(const fs::path& database, const std::string& sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
  char* error = nullptr;
  int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(connection);
  ASSERT_EQ(code, SQLITE_OK) << sql << ": " << message;
}

}  // namespace

// A journal beside the save is played back on the first read; before that happens the save
// and the journal are copied aside as they are, so whatever the playback makes of the save,
// the player's files are there.
TEST_F(PlayerStoreTest, AJournalBesideTheSaveIsCopiedAsItIsBeforeItIsPlayedBack) {
  struct Case {
    const char* Name;
    bool ForeignJournal;  // the journal of another database, not of this save
  } cases[] = {
      // A save of this game killed in its transaction: playback gives the save before it.
      {"own journal", false},
      // Another database's journal: its first page replaces ours, and the file is no save.
      {"another database's journal", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(folder);
    WriteSave();
    fs::path journalFile = folder / (std::string(PlayerStoreFileName) + "-journal");
    std::string journal;
    if (c.ForeignJournal) {
      fs::path other = root / "other.sqlite";
      fs::remove(other);
      RunSql(other, "CREATE TABLE notes (text BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 300) INSERT INTO notes SELECT randomblob(500) FROM n;");
      journal = LeaveHotJournal(other, "UPDATE notes SET text = randomblob(500);");
      WriteBytes(journalFile, journal);
    } else {
      journal = LeaveHotJournal(StoreFile(), "UPDATE preferences SET value = randomblob(300);");
    }
    ASSERT_GT(journal.size(), 512u) << "no journal was left to play back";
    std::string save = ReadBytes(StoreFile());

    FakeClock clock(DamageSeconds);
    LogCapture capture;
    auto result = OpenPlayerStore(folder.string(), clock);
    fs::path kept = folder / (std::string(PlayerStoreFileName) + ".damaged-" + DamageStamp);
    if (c.ForeignJournal) {
      ASSERT_GE(result.KeptBeforePlayback.size(), 2u) << result.Message;
      EXPECT_EQ(result.KeptBeforePlayback[0], kept.string());
      EXPECT_EQ(result.KeptBeforePlayback[1], kept.string() + "-journal");
      EXPECT_EQ(ReadBytes(kept), save);
      EXPECT_EQ(ReadBytes(kept.string() + "-journal"), journal);
    } else {
      // SQLite's own recovery of this game's save is no damage: the copies go once it worked.
      EXPECT_TRUE(result.KeptBeforePlayback.empty());
      EXPECT_FALSE(fs::exists(kept));
      EXPECT_FALSE(fs::exists(kept.string() + "-journal"));
      EXPECT_FALSE(fs::exists(StoreFile().string() + "-journal"));
    }
    EXPECT_TRUE(capture.Contains("PlayerStore: " + StoreFile().string() +
                                 " has the journal of an unfinished save beside it; the files as they were are kept as " +
                                 kept.string() + ", " + kept.string() + "-journal before it is played back"));
    ASSERT_TRUE(result.CanStart()) << result.Message;
    if (c.ForeignJournal) {
      EXPECT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage);
      EXPECT_EQ(result.KeptDamagedFile, kept.string());
      EXPECT_TRUE(result.Store->Values().empty());
    } else {
      EXPECT_EQ(result.Status, PlayerStoreStatus::Opened);
      EXPECT_EQ(result.Store->GetInt("generator299_Level"), 299);
      EXPECT_EQ(result.Store->Values().size(), 600u);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReopens(result, clock, 3));
  }
}

// A store of a later version (another shape, a higher store version, a newer SQLite file
// format) is refused at once and left byte for byte: writing to it would break it for the
// version that made it.
TEST_F(PlayerStoreTest, AStoreOfANewerShapeIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Change;
    const char* Detail;
  } cases[] = {
      {"extra column", [](const fs::path& file) { RunSql(file, "ALTER TABLE preferences ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"); },
       "its table has a shape this version does not know (a column 'changed')"},
      {"trigger",
       [](const fs::path& file) {
         RunSql(file, "CREATE TABLE history (key TEXT); CREATE TRIGGER remember AFTER DELETE ON preferences BEGIN "
                      "INSERT INTO history VALUES (old.key); END;");
       },
       "its table has a shape this version does not know (a table 'history', a trigger 'remember')"},
      {"view", [](const fs::path& file) { RunSql(file, "CREATE VIEW levels AS SELECT key FROM preferences;"); },
       "its table has a shape this version does not know (a view 'levels')"},
      {"store version", [](const fs::path& file) { RunSql(file, "PRAGMA user_version = 2;"); },
       "it was written by a newer version of the game (store version 2; this version knows up to 1)"},
      // No version ever wrote a negative one: it is named as unknown, not as newer.
      {"store version below 0", [](const fs::path& file) { RunSql(file, "PRAGMA user_version = -1;"); },
       "its store version -1 is not one any version of the game writes (this version knows 0 to 1)"},
      {"write version",
       [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         bytes[18] = 3;
         WriteBytes(file, bytes);
       },
       "it is in a newer SQLite file format (write version 3) that this game can read but not write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(folder);
    WriteSave();
    c.Change(StoreFile());
    std::string bytes = ReadBytes(StoreFile());
    auto names = FileNames(folder);
    auto result = OpenPlayerStore(folder.string());
    EXPECT_EQ(result.Status, PlayerStoreStatus::Incompatible);
    EXPECT_FALSE(result.CanStart());
    EXPECT_EQ(result.Message, "The saved game " + StoreFile().string() + " cannot be used by this version of the game: " +
                                  c.Detail + ". It was left as it is.");
    EXPECT_EQ(ReadBytes(StoreFile()), bytes);
    EXPECT_EQ(FileNames(folder), names);
  }
}

TEST_F(PlayerStoreTest, SomethingOtherThanAFileInTheStoresPlaceIsNamed) {
  struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    const char* What;
  } cases[] = {
      // A named pipe would block the first read for ever.
      {"fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "a named pipe (FIFO)"},
      {"folder", [](const fs::path& file) { fs::create_directory(file); }, "a folder"},
      {"device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }, "a character device"},
      {"dangling link", [](const fs::path& file) { fs::create_symlink(file.string() + "-gone", file); },
       "a link to something that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.Make(StoreFile());
    auto names = FileNames(folder);
    auto result = OpenPlayerStore(folder.string());
    EXPECT_EQ(result.Status, PlayerStoreStatus::Unusable);
    EXPECT_EQ(result.Message,
              "Cannot open the saved game " + StoreFile().string() + ": it is " + c.What + ", not a file.");
    EXPECT_EQ(FileNames(folder), names);
  }
}

// The claim on a store cannot be dodged: not through a second folder whose store is a link
// to this one, and not by deleting the lock file while the game runs.
TEST_F(PlayerStoreTest, TheClaimHoldsThroughALinkAndADeletedLockFile) {
  WriteSave();
  auto held = OpenPlayerStore(folder.string());
  ASSERT_EQ(held.Status, PlayerStoreStatus::Opened);
  std::string bytes = ReadBytes(StoreFile());

  fs::path linked = root / "linked";
  fs::create_directories(linked);
  fs::create_symlink(StoreFile(), linked / PlayerStoreFileName);
  auto throughLink = OpenPlayerStore(linked.string());
  EXPECT_EQ(throughLink.Status, PlayerStoreStatus::InUse) << throughLink.Message;

  fs::remove(folder / PlayerStoreLockFileName);
  auto afterDelete = OpenPlayerStore(folder.string());
  EXPECT_EQ(afterDelete.Status, PlayerStoreStatus::InUse) << afterDelete.Message;
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);

  // Once the holder is gone, the link leads to the same save.
  held.Store.reset();
  auto again = OpenPlayerStore(linked.string());
  ASSERT_EQ(again.Status, PlayerStoreStatus::Opened) << again.Message;
  EXPECT_EQ(again.Store->GetInt("generator7_Level"), 7);
}

TEST_F(PlayerStoreTest, ALockFileOfAnotherUserDoesNotStopTheGame) {
  WriteSave();
  fs::permissions(root, fs::perms::all);
  fs::permissions(root.parent_path(), fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  fs::permissions(StoreFile(), fs::perms::all);
  // The lock file stays the owner's, readable by others but not writable.
  fs::permissions(folder / PlayerStoreLockFileName,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ChildOutcome outcome = OpenAsOrdinaryUser(folder);
  if (!outcome.Ran) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(outcome.Status, PlayerStoreStatus::Opened) << outcome.Message;
}

// On a full disk every save would fail, so the start-up check writes real bytes: an empty
// file still finds an inode there.
TEST_F(PlayerStoreTest, AFullDiskFailsAtTheStartNotAtTheFirstSave) {
  fs::path small = root / "small-disk";
  fs::create_directories(small);
  std::string mount = "mount -t tmpfs -o size=256k tmpfs " + small.string() + " 2>/dev/null";
  if (::geteuid() != 0 || std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot mount a small disk here";
  folder = small / "idle-crafter";
  WriteSave();
  std::string bytes = ReadBytes(StoreFile());
  {
    // Fills what is left of the disk; the last write fails with "no space".
    std::ofstream filler(small / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  auto result = OpenPlayerStore(folder.string());
  EXPECT_EQ(result.Status, PlayerStoreStatus::Unusable);
  EXPECT_EQ(result.Message, "Cannot write to the data folder " + folder.string() + ": No space left on device.");
  EXPECT_EQ(ReadBytes(StoreFile()), bytes);
  std::system(("umount " + small.string()).c_str());
}

// A file that SQLite still reads row by row, though its check fails, gives back every value
// that passes its checks; the keys that do not are named.
TEST_F(PlayerStoreTest, AReadableButDamagedSaveGivesBackWhatCanBeRead) {
  WriteSave();
  const std::string good = ReadBytes(StoreFile());
  // The first flipped byte past the header page that makes the check fail while every row
  // still reads: found, not fixed, so that the test holds for any page layout.
  fs::path probe = root / "probe.sqlite";
  std::string damaged;
  for (size_t offset = 4096; offset < good.size() && damaged.empty(); offset += 7) {
    std::string bytes = good;
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    WriteBytes(probe, bytes);
    sqlite3* connection = nullptr;
    sqlite3_open_v2(probe.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    std::string verdict;
    sqlite3_exec(
        connection, "PRAGMA quick_check;",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 1;
        },
        &verdict, nullptr);
    int rows = 0;
    int code = sqlite3_exec(
        connection, "SELECT key FROM preferences;", [](void* count, int, char**, char**) { return ++*static_cast<int*>(count), 0; },
        &rows, nullptr);
    sqlite3_close(connection);
    if (verdict != "ok" && code == SQLITE_OK && rows > 500) damaged = bytes;
  }
  ASSERT_FALSE(damaged.empty()) << "no single flipped byte leaves a readable but damaged file";
  WriteBytes(StoreFile(), damaged);

  FakeClock clock(DamageSeconds);
  auto result = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(result.Status, PlayerStoreStatus::RecoveredFromDamage) << result.Message;
  EXPECT_GT(result.RecoveredKeyCount, 500);
  EXPECT_EQ(result.RecoveredKeyCount + static_cast<int>(result.LostKeys.size()), 600);
  EXPECT_EQ(ReadBytes(result.KeptDamagedFile), damaged);
  EXPECT_EQ(result.Message.rfind("The saved game was damaged. " + std::to_string(result.RecoveredKeyCount) +
                                     " saved values were read back into a new save.",
                                 0),
            0u)
      << result.Message;
  for (const std::string& lost : result.LostKeys) EXPECT_NE(result.Message.find(lost), std::string::npos) << lost;
  // What came back is what was saved, and it is saved in the new store.
  result.Store.reset();
  auto reopened = OpenPlayerStore(folder.string(), clock);
  ASSERT_EQ(reopened.Status, PlayerStoreStatus::Opened);
  EXPECT_EQ(static_cast<int>(reopened.Store->Values().size()), result.RecoveredKeyCount);
  for (int index = 0; index < 300; ++index) {
    std::string key = "generator" + std::to_string(index) + "_Level";
    if (reopened.Store->HasKey(key)) {
      EXPECT_EQ(reopened.Store->GetInt(key), index) << key;
    }
  }
}
