// One set of rules judges a saved value wherever it comes in: the same bad value under the
// same key is refused by `crafter save import` and by `crafter save restore`, each in one
// line that names the key, with the save byte for byte as it was, and is mended by a start
// of the game with one warning naming it, after which the store holds a value the rules
// accept. A value the rules accept passes all three unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../reliability/Figures.h"
#include "ShellCommand.h"
#include "app/GameSession.h"
#include "app/SaveTransfer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/ExportedSave.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

using testing_shell::CommandOutput;
using testing_shell::RunShell;
using Value = engine::PreferenceStore::Value;
using Values = tsl::ordered_map<std::string, Value>;

// Plays one save with the balance run, then sends each value of a table through import, restore
// and a start, each on files derived from that save. Every case begins with a new folder, so
// nothing carries over between cases. Within a case the order matters: import and restore work on
// the same data folder one after the other, and the value is then written straight into its store
// for the start to meet. The stores and the session live in inner blocks, so that each is closed
// before the next step opens or copies its file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The type held by the value picks the setter, so text stays text: the case that stores "3" under
// PrestigeLevel relies on this to reach the rules with the wrong type.
void Put(engine::PreferenceStore& store, const std::string& key, const Value& value) {
  if (const auto* whole = std::get_if<std::int32_t>(&value)) store.SetInt(key, *whole);
  if (const auto* number = std::get_if<float>(&value)) store.SetFloat(key, *number);
  if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// Text is quoted so that the trace tells "3" from 3; a float shows six decimals, 0.25 as 0.250000.
std::string Shown(const Value& value) {
  if (const auto* whole = std::get_if<std::int32_t>(&value)) return std::to_string(*whole);
  if (const auto* number = std::get_if<float>(&value)) return std::to_string(*number);
  return "\"" + std::get<std::string>(value) + "\"";
}

// Counts line ends, so a message without a final newline counts as 0 and fails a check for one
// line.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

struct Case {
  const char* Key;
  Value Stored;
  bool Passes;
};

TEST(SaveRulesOnEveryPathTest, AValueIsJudgedAlikeByImportRestoreAndStart) {
  // The process id keeps runs at the same time apart, and a folder left by an earlier process with
  // the same id is cleared first.
  const fs::path root = fs::temp_directory_path() / ("crafter-save-rules-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path played = root / "played";
  const CommandOutput sim = RunShell(std::string(CRAFTER_BINARY) + " sim --hours 0.5 --frame 1 --out " +
                                     (root / "stats.csv").string() + " --data-dir " + played.string() + " 2>&1");
  ASSERT_EQ(sim.Status, 0) << sim.Text;
  game::SaveKeyRules rules;
  // An empty string means the rules loaded; anything else is the error, which the failed assertion
  // prints.
  ASSERT_EQ(app::LoadSaveKeyRules("", rules), "");
  Values playedValues;
  {
    // Opened for reading only and closed at the end of the block, before the cases copy the file.
    auto opened = engine::SqlitePreferenceStore::Open((played / "preferences.sqlite").string(),
                                                     engine::SqlitePreferenceStore::Access::ReadOnly);
    ASSERT_TRUE(opened.Store) << opened.Error;
    playedValues = opened.Store->Values();
  }
  // The game is started on the save's own clock, so that no time away changes what it holds.
  const double shutdown = std::stod(std::get<std::string>(playedValues.at("TimeShutdown_DoubleAsString")));

  // Several keys appear on both sides of a rule: a text size of 125 passes and 112 does not, a
  // progress of 0.25 passes while -0.25 and 1e6 do not, and PrestigeLevel takes the whole number 3
  // but not the text "3".
  const Case cases[] = {
      {"wood_Level", std::int32_t{-4}, false},
      {"PrestigeLevel", std::int32_t{3}, true},
      {"wood_Progress", 1e6f, false},
      {"wood_Progress", -0.25f, false},
      {"wood_Progress", 0.25f, true},
      {"wood_Managed", std::int32_t{2}, false},
      {"vimble_Amount", std::string("-3"), false},
      {"vimble_Amount", std::string("lots"), false},
      {"vimble_Amount", std::string("1.7976931348623157e+308"), true},
      {"StatisticsPurchases", std::string("1.5"), false},
      {"StatisticsHistory", std::string("1:AB"), false},
      {"SettingTextSizePercent", std::int32_t{112}, false},
      {"SettingTextSizePercent", std::int32_t{125}, true},
      {"SettingNotation", std::string("roman"), false},
      {"AutosaveIntervalSeconds", std::int32_t{5}, false},
      {"PrestigeLevel", std::string("3"), false},
  };
  for (const Case& c : cases) {
    const std::string note = std::string(c.Key) + " = " + Shown(c.Stored);
    SCOPED_TRACE(note);
    const fs::path folder = root / "case";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path data = folder / "data";
    fs::copy_file(played / "preferences.sqlite", data / "preferences.sqlite");
    // Taken before any command runs, as the measure for "unchanged" after both refusals.
    const std::string save = ReadBytes(data / "preferences.sqlite");
    const std::string dataOption = " --data-dir " + data.string() + " 2>&1";

    // Import: an export of the played save with the value, signed as the game signs one.
    engine::ExportedSave exported;
    exported.Values = playedValues;
    exported.GameVersion = "test";
    exported.ExportedUtcSeconds = shutdown;
    // Replaces the played value or adds the key, so the export differs from the played save in
    // this key alone and a refusal can only be about it.
    exported.Values.insert_or_assign(c.Key, c.Stored);
    const fs::path file = folder / "export.json";
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the command reads it.
    std::ofstream(file, std::ios::binary) << exported.Write().Text;
    const CommandOutput imported = RunShell(std::string(CRAFTER_BINARY) + " save import " + file.string() + dataOption);

    // Restore: a backup of the played save holding the value.
    {
      engine::LogCapture quiet;
      // Built beside the data folder, not in it, so that making the backup leaves the current save
      // as it was.
      auto opened = engine::SqlitePreferenceStore::Open((folder / "with-value.sqlite").string());
      ASSERT_TRUE(opened.Store) << opened.Error;
      for (const auto& [key, value] : exported.Values) Put(*opened.Store, key, value);
      ASSERT_TRUE(opened.Store->Save());
    }
    // The backup goes into the data folder's own set, where the restore command finds it by name.
    const engine::BackupSet::Made backup =
        engine::BackupSet(data.string()).BackUp((folder / "with-value.sqlite").string(), shutdown);
    ASSERT_TRUE(backup.Ok) << backup.Error;
    if (!c.Passes) {
      EXPECT_EQ(imported.Status, 1) << imported.Text;
      EXPECT_EQ(LineCount(imported.Text), 1) << imported.Text;
      // The quotes are part of the search, so a longer key that merely contains this one does not
      // count.
      EXPECT_NE(imported.Text.find(std::string("\"") + c.Key + "\""), std::string::npos) << imported.Text;
      // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
      // databases.
      EXPECT_TRUE(ReadBytes(data / "preferences.sqlite") == save) << "the import changed the save";
      const CommandOutput restored = RunShell(std::string(CRAFTER_BINARY) + " save restore " + backup.Copy.Name + dataOption);
      EXPECT_EQ(restored.Status, 1) << restored.Text;
      EXPECT_EQ(LineCount(restored.Text), 1) << restored.Text;
      EXPECT_NE(restored.Text.find(std::string("\"") + c.Key + "\""), std::string::npos) << restored.Text;
      EXPECT_TRUE(ReadBytes(data / "preferences.sqlite") == save) << "the restore changed the save";
    } else {
      EXPECT_EQ(imported.Status, 0) << imported.Text;
      const CommandOutput restored = RunShell(std::string(CRAFTER_BINARY) + " save restore " + backup.Copy.Name + dataOption);
      EXPECT_EQ(restored.Status, 0) << restored.Text;
    }

    // Start: the game on a save holding the value, left at once on the save's own clock.
    {
      engine::LogCapture quiet;
      auto opened = engine::SqlitePreferenceStore::Open((data / "preferences.sqlite").string());
      ASSERT_TRUE(opened.Store) << opened.Error;
      // Written through the store itself, past the checks of both commands, so the start is the
      // first to judge it here.
      Put(*opened.Store, c.Key, c.Stored);
      ASSERT_TRUE(opened.Store->Save());
    }
    {
      app::SessionSetup setup;
      setup.DataDirectory = data.string();
      setup.TimeSource = std::make_shared<engine::FakeClock>(shutdown);
      setup.Presentation = game::ScenePresentation::None;
      // Set up before Open, so that warnings given while opening are counted as well as those from
      // Start.
      engine::LogCapture capture;
      app::GameSession::OpenResult session = app::GameSession::Open(setup);
      ASSERT_TRUE(session.Session) << session.Error;
      ASSERT_TRUE(session.Session->Start()) << session.Session->StartupError();
      const std::vector<std::string> warnings = capture.Messages(engine::LogLevel::Warning);
      // Only warnings that name the key are counted, so others do not matter, but naming it twice
      // fails as surely as not at all.
      const auto naming = std::count_if(warnings.begin(), warnings.end(), [&c](const std::string& line) {
        return line.find(std::string("\"") + c.Key + "\"") != std::string::npos;
      });
      EXPECT_EQ(naming, c.Passes ? 0 : 1);
      EXPECT_TRUE(session.Session->Quit()) << session.Session->SaveError();
    }
    auto after = engine::SqlitePreferenceStore::Open((data / "preferences.sqlite").string(),
                                                    engine::SqlitePreferenceStore::Access::ReadOnly);
    ASSERT_TRUE(after.Store) << after.Error;
    // Empty when the rules accept every value they are given, so a mended value must itself be
    // valid.
    EXPECT_EQ(rules.CheckKnown(after.Store->Values()), "");
    // Variants are equal only when both type and value match, so a whole number that came back as
    // text would fail.
    if (c.Passes) EXPECT_EQ(after.Store->Values().at(c.Key), c.Stored);
  }
  fs::remove_all(root);
  const auto refused = std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return !c.Passes; });
  // With the table as it stands this reads 16 values, 12 refused and 4 taken.
  reliability::ReportFigure("save-rules-on-every-path",
                            std::to_string(std::size(cases)) + " values through import, restore and start: " +
                                std::to_string(refused) + " refused by both and mended once by the start, " +
                                std::to_string(std::size(cases) - refused) + " taken by all three as they are");
}

}  // namespace
