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
