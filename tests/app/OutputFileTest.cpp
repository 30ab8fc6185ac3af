// The files an output option may write: never one of the game's own (the save, its journal
// and lock, the log, a backup), whatever name leads to it, and refused before anything is
// written; through the program, every output option onto the save or a backup is a usage
// error that leaves both byte for byte as they were.
#include "app/OutputFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../game/GameTestSupport.h"
#include "ShellCommand.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder as the game leaves it: a save, its lock, a log and its older copy, a backup.
struct DataFolder {
  explicit DataFolder(const fs::path& root) : Root(root) {
    WriteBytes(Root / "preferences.sqlite", "the save");
    WriteBytes(Root / "preferences.lock", "");
    WriteBytes(Root / "crafter.log", "a log line\n");
    WriteBytes(Root / "crafter.log.1", "an older line\n");
    WriteBytes(Root / "backups" / "backup-20270101T000000Z.sqlite", "a backup");
  }
  fs::path Root;
};

TEST(OutputFileTest, TheGamesOwnFilesAreRefusedByAnyNameThatLeadsToThem) {
  TemporaryFolder temporary;
  const DataFolder data(temporary.Path() / "data");
  const fs::path& d = data.Root;
  fs::create_directories(d / "backups-old");
  fs::create_symlink(d, temporary.Path() / "linked-folder");
  fs::create_symlink(d / "preferences.sqlite", temporary.Path() / "link-to-save");
  fs::create_symlink(d / "preferences.sqlite-journal", temporary.Path() / "link-to-journal");
  fs::create_hard_link(d / "preferences.sqlite", temporary.Path() / "hard-link-to-save");
  fs::create_hard_link(d / "backups" / "backup-20270101T000000Z.sqlite", temporary.Path() / "hard-link-to-backup");

  struct Case {
    const char* Note;
    fs::path Path;
    const char* Says;  // empty: the file may be written
  };
  const Case cases[] = {
      {"the save", d / "preferences.sqlite", "the saved game ("},
      {"its journal, not there yet", d / "preferences.sqlite-journal", "the saved game's journal"},
      {"its lock", d / "preferences.lock", "the saved game's lock"},
      {"the log", d / "crafter.log", "the game's log"},
      {"an older log", d / "crafter.log.1", "the game's log"},
      {"an older log not there yet", d / "crafter.log.3", "the game's log"},
      {"a backup", d / "backups" / "backup-20270101T000000Z.sqlite", "backups"},
      {"a new file among the backups", d / "backups" / "mine.csv", "backups"},
      {"a file deeper under the backups", d / "backups" / "deeper" / "mine.csv", "backups"},
      {"the save by another spelling", d / "." / "backups" / ".." / "preferences.sqlite", "the saved game ("},
      {"the save through a linked folder", temporary.Path() / "linked-folder" / "preferences.sqlite", "the saved game ("},
      {"a link to the save", temporary.Path() / "link-to-save", "the saved game ("},
      {"a link to the journal to come", temporary.Path() / "link-to-journal", "the saved game's journal"},
      {"a hard link to the save", temporary.Path() / "hard-link-to-save", "the saved game ("},
      {"a hard link to a backup", temporary.Path() / "hard-link-to-backup", "backups"},
      {"a file beside the save", d / "stats.csv", ""},
      {"a name like a backup's folder", d / "backups-old" / "stats.csv", ""},
      {"a name like the save's elsewhere", temporary.Path() / "preferences.sqlite", ""},
  };
  for (const Case& c : cases) {
    const OutputCheck check = CheckOutputFile(c.Path.string(), d.string());
    if (*c.Says == '\0') {
      EXPECT_TRUE(check.Ok()) << c.Note << ": " << check.Message;
      continue;
    }
    EXPECT_EQ(check.ExitStatus, 2) << c.Note << ": " << check.Message;
    EXPECT_NE(check.Message.find(c.Says), std::string::npos) << c.Note << ": " << check.Message;
    EXPECT_NE(check.Message.find(c.Path.string()), std::string::npos) << c.Note << ": " << check.Message;
  }
  EXPECT_FALSE(fs::exists(d / "backups" / "mine.csv"));
  EXPECT_FALSE(fs::exists(d / "preferences.sqlite-journal"));
  EXPECT_EQ(CheckOutputFile("", d.string()).ExitStatus, 2);
  // What cannot be written at all stays an ordinary failure.
  EXPECT_EQ(CheckOutputFile((d / "preferences.sqlite" / "under-a-file.csv").string(), d.string()).ExitStatus, 1);
}

// Every output option of every command, aimed at the save and at a backup of a real data
// folder: one line naming the file, exit status 2, and the save and the backup unchanged.
TEST(OutputFileTest, EveryOutputOptionOntoTheSaveOrABackupIsRefusedAndNothingChanges) {
  TemporaryFolder temporary;
  const fs::path data = temporary.Path() / "data";
  const std::string crafter = CRAFTER_BINARY;
  const std::string dataOption = " --data-dir '" + data.string() + "'";
  const auto made = testing_shell::RunShell(crafter + " sim --hours 0.05 --frame 1 --out '" +
                                            (temporary.Path() / "stats.csv").string() + "'" + dataOption + " 2>&1");
  ASSERT_EQ(made.Status, 0) << made.Text;
  const fs::path backup = data / "backups" / "backup-20270101T000000Z.sqlite";
  fs::create_directories(backup.parent_path());
  fs::copy_file(data / "preferences.sqlite", backup);
  const std::string save = ReadBytes(data / "preferences.sqlite");
  const std::string backupBytes = ReadBytes(backup);

  const std::vector<std::string> commands = {
      "shot --out FILE", "sim --hours 0.01 --out FILE", "sim --hours 0.01 --plot FILE",
      "sim --hours 0.01 --events FILE", "sim --hours 0.01 --json FILE", "sim --hours 0.01 --minutes FILE",
      "save export FILE"};
  for (const fs::path& target : {data / "preferences.sqlite", backup}) {
    for (const std::string& command : commands) {
      std::string line = command;
      line.replace(line.find("FILE"), 4, "'" + target.string() + "'");
      const auto run = testing_shell::RunShell(crafter + " " + line + dataOption + " 2>&1");
      EXPECT_EQ(run.Status, 2) << line << ": " << run.Text;
      EXPECT_EQ(std::count(run.Text.begin(), run.Text.end(), '\n'), 1) << line << ": " << run.Text;
      EXPECT_NE(run.Text.find("will not write " + target.string()), std::string::npos) << line << ": " << run.Text;
      EXPECT_EQ(ReadBytes(data / "preferences.sqlite"), save) << line;
      EXPECT_EQ(ReadBytes(backup), backupBytes) << line;
    }
  }
  EXPECT_FALSE(fs::exists(data / "preferences.sqlite-journal"));
}

// The output is written beside its file and renamed into place; a file of the player's
// under the name beside it is left as it was, and nothing else is left behind.
TEST(OutputFileTest, WritingPassesOverAFileOfThePlayersBesideTheOutput) {
  TemporaryFolder folder;
  const fs::path out = folder.Path() / "export.json";
  for (const char* name : {"export.json.partial", "export.json.partial-2"}) {
    std::ofstream(folder.Path() / name, std::ios::binary) << "the player's own " << name;
  }
  ASSERT_EQ(WriteOutputFile(out.string(), "the export"), "");
  EXPECT_EQ(ReadBytes(out), "the export");
  for (const char* name : {"export.json.partial", "export.json.partial-2"}) {
    EXPECT_EQ(ReadBytes(folder.Path() / name), std::string("the player's own ") + name);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"export.json", "export.json.partial", "export.json.partial-2"}));
}

}  // namespace
}  // namespace app
