// `crafter save export` and `crafter save import` as a player runs them: a save that goes
// out and comes back in is the same key for key and bit for bit, and every file that is not
// a good export (or a folder that cannot be written) is refused in one line naming the file,
// with exit status 1 and the current save unchanged byte for byte.
#include "app/SaveTransfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../reliability/Figures.h"
#include "ShellCommand.h"
#include "app/GameSession.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/ExportedSave.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/support/NumberText.h"

namespace fs = std::filesystem;

namespace {

using testing_shell::CommandOutput;
using testing_shell::RunShell;
using Values = tsl::ordered_map<std::string, engine::PreferenceStore::Value>;

// The prefix lands in front of the program's name, so it can hold another command that starts it,
// such as `setpriv`. Standard error is folded into the text, so a line count covers both streams.
// The shell splits the arguments, so a path with a space in it must come already quoted.
CommandOutput RunCrafter(const std::string& arguments, const std::string& prefix = "") {
  return RunShell(prefix + " " + CRAFTER_BINARY + " " + arguments + " 2>&1");
}

// A file that cannot be opened gives an empty string, not a failure, so a caller sees that only
// through what it compares the bytes with.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a command that follows reads the file.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A store that does not open is recorded with EXPECT and gives an empty map, because ASSERT cannot
// be used in a function that returns a value.
Values StoredValues(const fs::path& folder) {
  auto opened = engine::SqlitePreferenceStore::Open((folder / "preferences.sqlite").string());
  EXPECT_TRUE(opened.Store) << opened.Error;
  return opened.Store ? opened.Store->Values() : Values{};
}

// Floats compare by their bits, so that -0 and 0 (or two NaNs) are told apart.
void ExpectSameValues(const Values& actual, const Values& expected) {
  // This has to stop the comparison: the loop below moves `wanted` forward once for each actual
  // entry and has no check of its own for the end.
  ASSERT_EQ(actual.size(), expected.size());
  auto wanted = expected.begin();
  // The two maps are walked in step, and an ordered_map iterates in insertion order, so the same
  // keys in another order fail too.
  for (const auto& [key, value] : actual) {
    EXPECT_EQ(key, wanted->first);
    // The types must agree before the values are read, since std::get throws when the variant
    // holds another alternative. The ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(value.index(), wanted->second.index()) << key;
    if (const auto* number = std::get_if<float>(&value)) {
      const float other = std::get<float>(wanted->second);
      EXPECT_EQ(std::memcmp(number, &other, sizeof other), 0) << key;
    } else {
      EXPECT_EQ(value, wanted->second) << key;
    }
    ++wanted;
  }
}

// Counts newline characters, so "a\nb" is 1: an unfinished last line is not counted, and one
// finished line gives 1.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// One data folder with a save of an hour's play, made once by the balance bot and copied
// for every test, and a scratch folder of the test's own.
class SaveTransferTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, because the played save is costly beside a file copy. The
  // process id in the path keeps two runs at the same time apart, and the statistics go beside the
  // data folder, not into it.
  static void SetUpTestSuite() {
    played = fs::temp_directory_path() / ("crafter-save-transfer-" + std::to_string(::getpid())) / "played";
    fs::remove_all(played);
    fs::create_directories(played);
    const CommandOutput sim = RunCrafter("sim --hours 1 --frame 1 --out " + (played.parent_path() / "stats.csv").string() +
                                         " --data-dir " + played.string());
    ASSERT_EQ(sim.Status, 0) << sim.Text;
    // What the window's game keeps beside the balance run's keys: the settings, the
    // tutorial's end, the autosave interval and the window's place.
    auto opened = engine::SqlitePreferenceStore::Open((played / "preferences.sqlite").string());
    ASSERT_TRUE(opened.Store) << opened.Error;
    engine::PreferenceStore& store = *opened.Store;
    store.SetString("SettingNotation", "engineering");
    for (const char* flag : {"SettingReduceMotion", "SettingSoundOn", "FinishedTutorial"}) store.SetInt(flag, 1);
    store.SetInt("SettingTextSizePercent", 150);
    store.SetInt("SettingVolumePercent", 0);
    store.SetInt("AutosaveIntervalSeconds", 10);
    // A window left of the main screen has a negative place, so the round trip needs an import
    // that takes a number below 0 here, although it refuses one for a level.
    store.SetInt("WindowX", -1920);
    store.SetInt("WindowY", 40);
    store.SetInt("WindowWidth", 540);
    store.SetInt("WindowHeight", 960);
    // SetUp copies the file, not this open store, so the values set above have to be saved before
    // the first test starts.
    ASSERT_TRUE(store.Save());
  }
  // The parent folder also holds the statistics and the tests' scratch folders, so removing it
  // clears the whole suite's files.
  static void TearDownTestSuite() { fs::remove_all(played.parent_path()); }

  // Each test gets a folder under its own name and its own copy of the played save, so what one
  // test imports cannot reach the next. Only the store is copied, so `data` begins without a
  // `backups` folder.
  void SetUp() override {
    scratch = played.parent_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    data = scratch / "data";
    fs::create_directories(data);
    fs::copy_file(played / "preferences.sqlite", data / "preferences.sqlite");
  }
  void TearDown() override { fs::remove_all(scratch); }

  fs::path Store() const { return data / "preferences.sqlite"; }
  std::string DataOption() const { return "--data-dir " + data.string(); }
  // A key of the played save that holds a generator's level.
  std::string LevelKey() const {
    for (const auto& [key, value] : StoredValues(data)) {
      // "_Level" is six characters long, so the size check turns away a key that is nothing but
      // the ending. "PrestigeLevel" does not match either, having no underscore before "Level".
      if (key.size() > 6 && key.ends_with("_Level")) return key;
    }
    return "missing_Level";
  }

  static inline fs::path played;
  fs::path scratch;
  fs::path data;
};

// '-' is standard output: the save alone goes there, for a pipe or a redirection, and the
// line that says what was done goes to standard error; --quiet leaves that line out.
TEST_F(SaveTransferTest, ExportToDashWritesTheSaveAloneToStandardOutput) {
  const std::string streams = " >" + (scratch / "out.json").string() + " 2>" + (scratch / "said.txt").string();
  const CommandOutput exported = RunShell("cd " + scratch.string() + " && " + CRAFTER_BINARY + " save export - " +
                                          DataOption() + streams);
  ASSERT_EQ(exported.Status, 0) << ReadBytes(scratch / "said.txt");
  EXPECT_FALSE(fs::exists(scratch / "-"));
  const std::string text = ReadBytes(scratch / "out.json");
  EXPECT_TRUE(engine::ExportedSave::Read(text).Ok) << text.substr(0, 200);
  EXPECT_NE(ReadBytes(scratch / "said.txt").find("to standard output"), std::string::npos);

  const CommandOutput quiet = RunShell(std::string(CRAFTER_BINARY) + " save export - --quiet " + DataOption() + streams);
  ASSERT_EQ(quiet.Status, 0);
  EXPECT_EQ(ReadBytes(scratch / "said.txt"), "");
  EXPECT_EQ(ReadBytes(scratch / "out.json").size(), text.size());
}

TEST_F(SaveTransferTest, ExportThenImportGivesTheSameStoreKeyForKeyAndBitForBit) {
  const fs::path file = scratch / "exports" / "my save.json";
  fs::create_directories(file.parent_path());
  const CommandOutput exported = RunCrafter("save export '" + file.string() + "' " + DataOption());
  ASSERT_EQ(exported.Status, 0) << exported.Text;
  EXPECT_EQ(LineCount(exported.Text), 1) << exported.Text;
  EXPECT_NE(exported.Text.find(file.string()), std::string::npos) << exported.Text;
  const std::string text = ReadBytes(file);
  EXPECT_EQ(text.rfind("{\n  \"format\": \"idle-crafter save\",\n  \"formatVersion\": 1,", 0), 0u) << text;

  // Into a new folder, and over another save, which is kept first.
  const fs::path fresh = scratch / "fresh";
  const fs::path other = scratch / "other";
  fs::create_directories(other);
  {
    auto opened = engine::SqlitePreferenceStore::Open((other / "preferences.sqlite").string());
    ASSERT_TRUE(opened.Store);
    opened.Store->SetInt("PrestigeLevel", 7);
    ASSERT_TRUE(opened.Store->Save());
  }
  for (const fs::path& target : {fresh, other}) {
    const CommandOutput imported = RunCrafter("save import '" + file.string() + "' --data-dir " + target.string());
    ASSERT_EQ(imported.Status, 0) << imported.Text;
    EXPECT_EQ(LineCount(imported.Text), 1) << imported.Text;
    ExpectSameValues(StoredValues(target), StoredValues(data));
  }
  // The save that was there is backed up first, and a second import backs up the first.
  EXPECT_FALSE(fs::exists(fresh / "backups")) << "an empty folder has nothing to back up";
  ASSERT_EQ(RunCrafter("save import '" + file.string() + "' --data-dir " + other.string()).Status, 0);
  const std::vector<engine::BackupSet::Entry> backups = engine::BackupSet(other.string()).List();
  ASSERT_EQ(backups.size(), 2u);
  auto before = engine::SqlitePreferenceStore::Open(backups.back().Path);
  ASSERT_TRUE(before.Store) << before.Error;
  EXPECT_EQ(before.Store->Values().size(), 1u);
  EXPECT_EQ(before.Store->GetInt("PrestigeLevel"), 7);
  ExpectSameValues(StoredValues(other), StoredValues(data));
}

TEST_F(SaveTransferTest, ABadFileOrFolderIsRefusedInOneLineAndTheSaveStaysAsItWas) {
  const std::string good = ReadBytes(played / "preferences.sqlite");
  const fs::path file = scratch / "import.json";
  const fs::path out = scratch / "export.json";
  ASSERT_EQ(RunCrafter("save export " + file.string() + " " + DataOption()).Status, 0);
  const std::string exported = ReadBytes(file);
  const std::string level = LevelKey();
  // An export with a good checksum but values of its own, so that only the game's rules refuse it.
  const auto signedWith = [&](const std::function<void(Values&)>& change) {
    engine::ExportedSave::ReadResult read = engine::ExportedSave::Read(exported);
    EXPECT_TRUE(read.Ok) << read.Error;
    change(read.Save.Values);
    return read.Save.Write().Text;
  };
  const auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = exported;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Runs as an account for which folder permissions bind.
  const std::string ordinary = testing_shell::CrafterAsOrdinaryUser(scratch.parent_path() / "ordinary");
  ASSERT_FALSE(ordinary.empty()) << "the program cannot be copied where an ordinary account reaches it";
  const fs::path locked = scratch / "locked";

  struct Case {
    const char* Note;
    std::function<void()> Prepare;  // writes the file (or takes it away)
    std::string Arguments;
    std::string Named;  // the file the line must name
    const char* Says;
    bool AsOrdinaryUser = false;
  };
  const std::string import = "save import " + file.string() + " " + DataOption();
  const Case cases[] = {
      {"a missing file", [&] { fs::remove(file); }, import, file.string(), "cannot read it: No such file or directory"},
      {"a folder in the file's place", [&] { fs::remove(file); fs::create_directory(file); }, import, file.string(),
       "it is a folder"},
      {"a file that is not JSON", [&] { WriteBytes(file, "wood=100\n"); }, import, file.string(),
       "it is not JSON: line 1, column 1"},
      {"a file cut short", [&] { WriteBytes(file, exported.substr(0, exported.size() / 2)); }, import, file.string(),
       "it is not JSON"},
      {"nesting without end", [&] { WriteBytes(file, std::string(100000, '[')); }, import, file.string(),
       "nested more than"},
      {"a file larger than any export", [&] { WriteBytes(file, std::string(engine::ExportedSave::MaximumBytes + 1, ' ')); },
       import, file.string(), "more than an exported save can be"},
      {"a value changed by hand", [&] { WriteBytes(file, edited("\"PrestigeLevel\",\"type\":\"int\",\"value\":", "\"PrestigeLevel\",\"type\":\"int\",\"value\":9")); },
       import, file.string(), "checksum does not match"},
      {"an unknown format version", [&] { WriteBytes(file, edited("\"formatVersion\": 1", "\"formatVersion\": 3")); },
       import, file.string(), "format version 3 is not one this game reads"},
      {"a key the game does not know", [&] { WriteBytes(file, signedWith([](Values& v) { v["gold_Level"] = 1; })); },
       import, file.string(), "\"gold_Level\" is not one this game keeps"},
      {"a value of the wrong type", [&] { WriteBytes(file, signedWith([&](Values& v) { v[level] = std::string("5"); })); },
       import, file.string(), "where the game keeps a whole number"},
      {"a level below 0", [&] { WriteBytes(file, signedWith([&](Values& v) { v[level] = -4; })); }, import,
       file.string(), "holds -4, out of its range"},
      {"a progress longer than its cycle",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["wood_Progress"] = 1e6f; })); }, import, file.string(),
       "\"wood_Progress\" holds 1e+06, out of its range from 0 to "},
      {"a negative prestige level", [&] { WriteBytes(file, signedWith([](Values& v) { v["PrestigeLevel"] = -1; })); },
       import, file.string(), "\"PrestigeLevel\" holds -1"},
      {"a balance that is not finite",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["vimble_Amount"] = std::string("Infinity"); })); }, import,
       file.string(), "not a finite number"},
      // What the next start would refuse and set to 0, and a window no display has.
      {"a purchase count that is no whole count",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["StatisticsPurchases"] = std::string("1.7976931348623157e308"); })); },
       import, file.string(), "is not a whole count"},
      {"a purchase multiplier the button does not offer",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["SettingUpgradeMultiplier"] = 0.3f; })); }, import,
       file.string(), "\"SettingUpgradeMultiplier\" holds 0.30000001192092896, out of its range of 0, -1, 0.10000000149011612"},
      {"a tutorial mark the game never writes",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["FinishedTutorial"] = 0; })); }, import, file.string(),
       "\"FinishedTutorial\" holds 0, out of its range from 1 to 1"},
      {"a window wider than any display",
       [&] { WriteBytes(file, signedWith([](Values& v) { v["WindowWidth"] = 2147483647; })); }, import, file.string(),
       "\"WindowWidth\" holds 2147483647, out of its range"},
      {"an import into a folder that cannot be written",
       [&] { WriteBytes(file, exported); },
       import, data.string(), "write to the data folder", true},
      {"an export into a folder that cannot be written",
       [&] {
         fs::create_directories(locked);
         fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       },
       "save export " + (locked / "out.json").string() + " " + DataOption(), (locked / "out.json").string(),
       "cannot be written", true},
      {"an export onto a folder", [&] { fs::create_directories(out); }, "save export " + out.string() + " " + DataOption(),
       out.string(), "it is a folder"},
      {"an export of a folder without a save", [] {}, "save export " + out.string() + "x --data-dir " + (scratch / "none").string(),
       (scratch / "none" / "preferences.sqlite").string(), "there is no save here"},
  };
  for (const Case& c : cases) {
    fs::remove_all(file);
    c.Prepare();
    const CommandOutput run =
        c.AsOrdinaryUser ? RunShell(ordinary + " " + c.Arguments + " 2>&1") : RunCrafter(c.Arguments);
    EXPECT_EQ(run.Status, 1) << c.Note << ": " << run.Text;
    EXPECT_EQ(LineCount(run.Text), 1) << c.Note << ": " << run.Text;
    EXPECT_NE(run.Text.find(c.Named), std::string::npos) << c.Note << ": " << run.Text;
    EXPECT_NE(run.Text.find(c.Says), std::string::npos) << c.Note << ": " << run.Text;
    EXPECT_EQ(ReadBytes(Store()), good) << c.Note;
  }
  EXPECT_FALSE(fs::exists(data / "backups")) << "nothing was backed up for an import that did not happen";
}

// An import is checked by the same rules a start of the game mends by, so whatever imports
// is what the game then plays: a save at the edges of what the rules accept (each owned
// generator's progress a whole cycle, the largest balance and count, the settings at their
// ends) is imported, the game is started on it and left at once on the save's own clock,
// and the store holds every imported value as it was.
TEST_F(SaveTransferTest, EveryValueAnImportAcceptsReadsBackAfterTheGameStarts) {
  const Values played = StoredValues(data);
  double shutdown = 0;
  ASSERT_TRUE(game::NumberText::TryParseDouble(std::get<std::string>(played.at("TimeShutdown_DoubleAsString")), shutdown));
  const auto startAndLeave = [shutdown](const fs::path& folder, const std::function<void(game::Game&)>& look) {
    app::SessionSetup setup;
    setup.DataDirectory = folder.string();
    setup.TimeSource = std::make_shared<engine::FakeClock>(shutdown);
    setup.Presentation = game::ScenePresentation::None;
    engine::LogCapture capture;
    app::GameSession::OpenResult opened = app::GameSession::Open(setup);
    ASSERT_TRUE(opened.Session) << opened.Error;
    ASSERT_TRUE(opened.Session->Start()) << opened.Session->StartupError();
    look(*opened.Session->GetGame());
    EXPECT_TRUE(opened.Session->Quit()) << opened.Session->SaveError();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0)
        << capture.Messages(engine::LogLevel::Warning).front();
  };
  // The cycle each generator stands on, read from the game itself on a copy of the save.
  const fs::path probe = scratch / "probe";
  fs::create_directories(probe);
  fs::copy_file(Store(), probe / "preferences.sqlite");
  std::vector<std::pair<std::string, float>> cycles;
  startAndLeave(probe, [&cycles](game::Game& game) {
    for (const auto& [id, generator] : game.Generators) {
      if (generator->CurrentLevel() > 0) cycles.emplace_back(id, generator->CurrentStage.ProductionSpeed);
    }
  });
  ASSERT_GT(cycles.size(), 2u);

  Values edges = played;
  for (const auto& [id, cycle] : cycles) edges[id + "_Progress"] = cycle;
  edges["vimble_Amount"] = std::string("1.7976931348623157e+308");
  edges["StatisticsPurchases"] = std::string("9223372036854775807");
  edges["SettingTextSizePercent"] = 150;
  edges["SettingVolumePercent"] = 100;
  edges["SettingNotation"] = std::string("scientific");
  edges["AutosaveIntervalSeconds"] = 300;
  edges["WindowWidth"] = 320;
  engine::ExportedSave save;
  save.GameVersion = "test";
  save.ExportedUtcSeconds = shutdown;
  save.Values = edges;
  const fs::path file = scratch / "edges.json";
  WriteBytes(file, save.Write().Text);
  const fs::path fresh = scratch / "fresh";
  const CommandOutput imported = RunCrafter("save import " + file.string() + " --data-dir " + fresh.string());
  ASSERT_EQ(imported.Status, 0) << imported.Text;

  startAndLeave(fresh, [](game::Game&) {});
  const Values after = StoredValues(fresh);
  Values kept;
  for (const auto& [key, value] : edges) {
    const auto found = after.find(key);
    if (found != after.end()) kept[key] = found->second;
  }
  ExpectSameValues(kept, edges);
  reliability::ReportFigure("import-then-start", std::to_string(kept.size()) + " of " + std::to_string(edges.size()) +
                                                     " imported values read back after a start, " +
                                                     std::to_string(cycles.size()) + " progresses at a whole cycle");
}

// Some editors add a UTF-8 byte-order mark when a player opens and saves an export; the
// mark is no part of the text and the export still imports.
TEST_F(SaveTransferTest, AnExportSavedWithAByteOrderMarkImports) {
  const fs::path file = scratch / "export.json";
  ASSERT_EQ(RunCrafter("save export " + file.string() + " " + DataOption()).Status, 0);
  WriteBytes(file, "\xEF\xBB\xBF" + ReadBytes(file));
  const fs::path fresh = scratch / "fresh";
  const CommandOutput imported = RunCrafter("save import " + file.string() + " --data-dir " + fresh.string());
  ASSERT_EQ(imported.Status, 0) << imported.Text;
  ExpectSameValues(StoredValues(fresh), StoredValues(data));
}

// A disk that fills while the export is written: a limit on the size of the files the
// program may write (its signal ignored, so that the write fails as on a full disk), and
// standard output onto /dev/full. One line says the export failed and why, exit 1, nothing
// that looks like an export is left (an export made before at the same path stays as it
// was), and the save is untouched.
TEST_F(SaveTransferTest, AnExportOntoAFullDiskSaysSoAndLeavesNoPartOfIt) {
  const fs::path file = scratch / "export.json";
  const std::string earlier = "an export of another day\n";
  struct Case {
    const char* Note;
    std::string Command;
    const char* Says;
  };
  const std::string program = std::string(CRAFTER_BINARY) + " save export ";
  const Case cases[] = {
      {"a file larger than the disk takes",
       "trap '' XFSZ; ulimit -f 2; " + program + file.string() + " " + DataOption() + " 2>&1",
       "export.json: cannot write it: File too large"},
      {"standard output onto a full disk", program + "- " + DataOption() + " 2>&1 >/dev/full",
       "crafter: cannot write to standard output: No space left on device"},
  };
  const std::string save = ReadBytes(Store());
  for (const Case& c : cases) {
    WriteBytes(file, earlier);
    const CommandOutput run = RunShell("( " + c.Command + " )");
    EXPECT_EQ(run.Status, 1) << c.Note << ": " << run.Text;
    EXPECT_EQ(LineCount(run.Text), 1) << c.Note << ": " << run.Text;
    EXPECT_NE(run.Text.find(c.Says), std::string::npos) << c.Note << ": " << run.Text;
    EXPECT_EQ(ReadBytes(file), earlier) << c.Note;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data", "export.json"})) << c.Note;
    EXPECT_TRUE(ReadBytes(Store()) == save) << c.Note << ": the save was changed";
  }
}

// An export only reads the save, so a data folder that cannot be written (a read-only disk,
// or one of another account) still lets the player take the save out; the folder is left
// exactly as it was, without a lock file or a journal made in it.
TEST_F(SaveTransferTest, ExportReadsTheSaveFromAFolderThatCannotBeWritten) {
  const std::string ordinary = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  const fs::path out = scratch / "out";
  fs::create_directories(out);
  fs::permissions(out, fs::perms::all);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  std::vector<std::string> before;
  for (const auto& entry : fs::directory_iterator(data)) before.push_back(entry.path().filename().string());
  const std::string save = ReadBytes(Store());
  const CommandOutput exported = RunCrafter("save export " + (out / "save.json").string() + " " + DataOption(), ordinary);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_EQ(exported.Status, 0) << exported.Text;
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(data)) after.push_back(entry.path().filename().string());
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadBytes(Store()), save);
  const CommandOutput imported =
      RunCrafter("save import " + (out / "save.json").string() + " --data-dir " + (scratch / "fresh").string());
  ASSERT_EQ(imported.Status, 0) << imported.Text;
  ExpectSameValues(StoredValues(scratch / "fresh"), StoredValues(data));
}

// An import that would reset the player's game to nothing (an export with no values, or one
// of a new game over a save with progress) is refused unless --force is given; the save
// stays byte for byte as it was until then.
TEST_F(SaveTransferTest, AnImportThatWouldResetProgressAsksForForce) {
  const fs::path fresh = scratch / "fresh";
  ASSERT_EQ(RunCrafter("shot --out " + (scratch / "fresh.png").string() + " --data-dir " + fresh.string()).Status, 0);
  const fs::path newGame = scratch / "new-game.json";
  ASSERT_EQ(RunCrafter("save export " + newGame.string() + " --data-dir " + fresh.string()).Status, 0);
  const fs::path nothing = scratch / "nothing.json";
  engine::ExportedSave empty;
  empty.GameVersion = "test";
  empty.ExportedUtcSeconds = 1'800'000'000;
  WriteBytes(nothing, empty.Write().Text);
  struct Case {
    fs::path File;
    const char* Says;
  };
  for (const Case& c : {Case{newGame, "it holds no progress, and would reset the save ("},
                        Case{nothing, "it holds no values at all, and would replace the save ("}}) {
    const std::string save = ReadBytes(Store());
    const CommandOutput refused = RunCrafter("save import " + c.File.string() + " " + DataOption());
    EXPECT_EQ(refused.Status, 1) << refused.Text;
    EXPECT_EQ(LineCount(refused.Text), 1) << refused.Text;
    EXPECT_NE(refused.Text.find(c.Says), std::string::npos) << refused.Text;
    EXPECT_NE(refused.Text.find("--force"), std::string::npos) << refused.Text;
    EXPECT_TRUE(ReadBytes(Store()) == save) << "the save was changed";
    const CommandOutput forced = RunCrafter("save import --force " + c.File.string() + " " + DataOption());
    EXPECT_EQ(forced.Status, 0) << forced.Text;
    fs::copy_file(played / "preferences.sqlite", Store(), fs::copy_options::overwrite_existing);
  }
  // Onto a folder with no progress of its own, nothing is lost and nothing is asked.
  EXPECT_EQ(RunCrafter("save import " + newGame.string() + " --data-dir " + (scratch / "other").string()).Status, 0);
}

}  // namespace
