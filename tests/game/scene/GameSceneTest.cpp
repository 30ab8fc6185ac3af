// The game scene: a started game from a content folder, and a start-up that fails cleanly.

#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;
using testing::SmallWorldContent;
using testing::TemporaryFolder;

TEST(GameScene, BuildsAStartedGameWiredToItsSubsystems) {
  SmallWorldContent content;
  // Created before the harness so that it also hears what the game logs while starting, such as
  // the safe area line checked below.
  LogCapture capture;
  GameHarness harness(content.Path());
  Game& game = harness.TheGame();
  EXPECT_FALSE(game.StartupFailed()) << game.StartupError();
  EXPECT_EQ(Game::Instance.Get(), &game);
  ASSERT_TRUE(game.Configs);
  ASSERT_TRUE(game.Economy);
  ASSERT_TRUE(game.IdleProgressModal);
  ASSERT_TRUE(game.IdleProgressDetails);
  bool insideDialog = false;
  // Climbs from the text line through its parents to the root; the flag stays true once the
  // dialog's object has been met.
  for (const engine::SceneObject* at = &game.IdleProgressDetails->GetSceneObject(); at; at = at->GetParent()) {
    insideDialog = insideDialog || at == &game.IdleProgressModal->GetSceneObject();
  }
  EXPECT_TRUE(insideDialog) << "the text line sits inside the dialog";
  EXPECT_FALSE(game.IdleProgressModal->IsOpen());
  EXPECT_EQ(game.Configs->Currencies.size(), 3u) << "the sheets were set before the game woke";
  EXPECT_EQ(game.GeneratorsList.size(), 3u);
  EXPECT_EQ(harness.TheEconomy().Get("vimble"), 10);
  EXPECT_EQ(harness.Engine().TargetFrameRate, 60);
  EXPECT_EQ(&game.GetSceneObject(), harness.Engine().GetScene().Find("Game"));
  EXPECT_TRUE(capture.Contains("Safe area: (x:0.00, y:0.00, width:540.00, height:960.00)"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// The saved state of a store file, as a comparable list.
std::vector<std::pair<std::string, engine::PreferenceStore::Value>> Contents(const std::string& file) {
  // Opens the file on its own and lets go of it on return. It is called only while no harness has
  // the file open, before the failed game starts and after it is gone.
  auto opened = engine::SqlitePreferenceStore::Open(file);
  std::vector<std::pair<std::string, engine::PreferenceStore::Value>> contents;
  for (const auto& [key, value] : opened.Store->Values()) contents.emplace_back(key, value);
  return contents;
}

TEST(GameScene, AFailedStartUpReportsOnceAndWritesNothing) {
  struct Case {
    bool WithSave;
    const char* Why;
  };
  testing::Sheets broken = testing::SmallWorld();
  broken.Generators += "plank,1,0,wood:1,,,,vimble:1,,,1.15,,wood,false,,\n";
  for (const Case& c : {Case{false, "a first launch"}, Case{true, "a player with a save"}}) {
    SmallWorldContent content(broken);
    TemporaryFolder data;
    const std::string file = data / "preferences.sqlite";
    if (c.WithSave) {
      SmallWorldContent good;
      // Takes in the log of the earlier, working game and ends with it, so the capture for the
      // failing start counts only its own messages.
      LogCapture quiet;
      GameHarness earlier(good.Path(), engine::SqlitePreferenceStore::Open(file).Store);
      // A level that differs from a new game's, saved when the engine quits, gives the failing
      // start something it could damage.
      earlier.GeneratorById("wood").SetCurrentLevel(9);
      earlier.Frame(1);
      earlier.Engine().Quit();
    }
    const auto before = Contents(file);
    // Confirms the setup: the file is empty exactly when no earlier game was played.
    ASSERT_EQ(before.empty(), !c.WithSave);
    {
      LogCapture capture;
      // Starts an hour after StartUtc, so in the case with a save there is time away that a
      // running game would have to deal with.
      GameHarness harness(content.Path(), engine::SqlitePreferenceStore::Open(file).Store,
                          GameHarness::StartUtc + 3600);
      Game& game = harness.TheGame();
      EXPECT_TRUE(game.StartupFailed()) << c.Why;
      EXPECT_EQ(game.StartupError(), "generators.csv line 6, column ProductionSpeed: \"0\" must be greater than 0");
      EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{game.StartupError()})
          << "one clear line, " << c.Why;
      // Frames, a pause, a resume and a quit are the moments at which a running game moves on or
      // saves; a failed one has to let them all pass.
      harness.Frame(1);
      harness.Frame(1);
      harness.Engine().SendPause(true);
      harness.Engine().SendPause(false);
      harness.Engine().Quit();
      EXPECT_EQ(game.LastUpdateTime, 0) << "a failed game does not run";
      EXPECT_FALSE(game.DidNavigateAway);
    }
    // Compared after the block has closed the harness, so anything written while shutting down
    // would show as well.
    EXPECT_EQ(Contents(file), before) << "nothing written, " << c.Why;
  }
}

TEST(GameScene, AContentFolderWithoutSheetsFailsOnTheFirst) {
  TemporaryFolder empty;
  LogCapture capture;
  GameHarness harness(empty.Path().string());
  EXPECT_TRUE(harness.TheGame().StartupFailed());
  // All the sheets are missing, yet only the currencies are named: loading stops at the first
  // sheet it cannot find.
  EXPECT_EQ(harness.TheGame().StartupError(), "currencies.csv: the sheet is missing");
}

// Replaces every `from` in a sheet file with `to`.
void Rewrite(const std::filesystem::path& sheet, const std::string& from, const std::string& to) {
  std::ifstream in(sheet, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before WriteFile writes to the same path.
  in.close();
  // A text that is not there fails the test, since the case would otherwise run on an unchanged
  // sheet and prove nothing.
  if (text.find(from) == std::string::npos) ADD_FAILURE() << sheet << " holds no " << from;
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. With "vimble" found at 10 and "coin" put in, it resumes at 14.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  testing::WriteFile(sheet, text);
}

// Replaces the one `from` in a sheet's text with `to`.
void Rewrite(std::string& sheet, const std::string& from, const std::string& to) {
  const std::size_t at = sheet.find(from);
  // Leaves only this function when the text is missing; replace would throw at npos.
  ASSERT_NE(at, std::string::npos) << "the sheet holds no " << from;
  sheet.replace(at, from.size(), to);
}

// Picks the sheet by content: the currencies if they hold the text, otherwise the generators. A
// text found in both changes only the currencies, and the managers are not searched.
void Rewrite(testing::Sheets& sheets, const std::string& from, const std::string& to) {
  std::string& sheet = sheets.Currencies.find(from) != std::string::npos ? sheets.Currencies : sheets.Generators;
  Rewrite(sheet, from, to);
}

// Content that the sheets' own rules cannot see is wrong: what every new game stands on is
// missing, or a sheet's place holds a folder. Each fails at start-up naming the sheet, and
// nothing is written to the store.
TEST(GameScene, ContentWithoutWhatEveryGameNeedsFailsAtStartUp) {
  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*Break)(const std::filesystem::path& content);
    const char* Error;
  };
  const Case cases[] = {
      {[](const std::filesystem::path& content) {
         // Both stages of wood go, and its manager too, so that no Lumberjack row is left pointing
         // at a generator that no longer exists.
         Rewrite(content / "sheets" / "generators.csv", "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,false,true,false\n", "");
         Rewrite(content / "sheets" / "generators.csv", "wood,10,0.5,wood:2,,,,vimble:1000,,,1.2,,,,,\n", "");
         Rewrite(content / "sheets" / "managers.csv", "wood,2,1,1,wood,Lumberjack,managers/lumberjack,vimble:500,,\n", "");
       },
       "generators.csv column ID: the game needs the generator \"wood\", which every new game owns, and the sheet has none"},
      {[](const std::filesystem::path& content) {
         // The id is renamed in all three sheets, so they still agree with each other and only the
         // id the game itself asks for is gone.
         for (const char* sheet : {"currencies.csv", "generators.csv", "managers.csv"}) {
           Rewrite(content / "sheets" / sheet, "vimble", "coin");
         }
       },
       "currencies.csv column ID: the game needs the money currency \"vimble\", and the sheet has none"},
      {[](const std::filesystem::path& content) {
         std::filesystem::remove(content / "sheets" / "managers.csv");
         // The path still exists, but as a folder, which is a different failure from a missing
         // sheet.
         std::filesystem::create_directories(content / "sheets" / "managers.csv");
       },
       "is a folder, not a sheet"},
  };
  for (const Case& c : cases) {
    SmallWorldContent content;
    c.Break(content.Path());
    LogCapture capture;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The harness takes over the store, so this reference is the way to look into it afterwards.
    // It holds only while the harness lives.
    engine::MemoryPreferenceStore& kept = *store;
    GameHarness harness(content.Path(), std::move(store));
    EXPECT_TRUE(harness.TheGame().StartupFailed()) << c.Error;
    // Searched for as a part of the message, since the folder case gives only the end of its
    // error.
    EXPECT_NE(harness.TheGame().StartupError().find(c.Error), std::string::npos) << harness.TheGame().StartupError();
    harness.Frame(1);
    harness.Engine().Quit();
    EXPECT_TRUE(kept.Values().empty()) << c.Error;
  }
}

// A generator can only be shown and bought on a tab that opens: one a product's Unlocked Tab
// names, or one where a generator every new game owns has its row. Any other tab is refused
// with the generator's first line; a stick in a tab its own product opens is fine.
TEST(GameScene, AGeneratorOnATabThatNothingOpensFailsAtStartUp) {
  struct Case {
    const char* StickTab;
    const char* StickUnlocks;
    // Null marks a case that has to start normally.
    const char* Error;
  };
  // Tabs are compared with case, so "Wood" is refused although "wood" is open. The fourth case
  // opens "attic" through the stick currency's own Unlocked Tab.
  const Case cases[] = {
      {"attic", "", "generators.csv line 4, column Tab: \"attic\" is a tab that nothing opens"},
      {"Wood", "", "generators.csv line 4, column Tab: \"Wood\" is a tab that nothing opens"},
      {"", "", "generators.csv line 4, column Tab: the generator needs a tab"},
      {"attic", "attic", nullptr},
      {"wood", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.StickTab);
    testing::Sheets sheets = testing::SmallWorld();
    // Fills the empty fourth field of the stick currency; "attic" gives "stick,Stick,4,attic,0".
    // The next call changes the tab in the stick generator's row.
    Rewrite(sheets, "stick,Stick,4,,0", std::string("stick,Stick,4,") + c.StickUnlocks + ",0");
    Rewrite(sheets, "wood:2,,,vimble:20,,,1.15,vimble:200,wood,", std::string("wood:2,,,vimble:20,,,1.15,vimble:200,") + c.StickTab + ",");
    SmallWorldContent content(sheets);
    LogCapture capture;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    engine::MemoryPreferenceStore& kept = *store;
    GameHarness harness(content.Path(), std::move(store));
    if (!c.Error) {
      EXPECT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
      continue;
    }
    EXPECT_TRUE(harness.TheGame().StartupFailed());
    // Compared whole, with the list of open tabs: only "wood" is in it, because in the refused
    // cases no currency unlocks another.
    EXPECT_EQ(harness.TheGame().StartupError(),
              std::string(c.Error) +
                  "; the tabs are those of the generators every new game owns and those a currency's Unlocked Tab "
                  "names: \"wood\"");
    // Quitting is a moment to save, so the store is checked after it.
    harness.Engine().Quit();
    EXPECT_TRUE(kept.Values().empty()) << "nothing is saved";
  }
}

// A sheet saved by a spreadsheet that begins its files with a byte-order mark loads.
TEST(GameScene, SheetsWithAByteOrderMarkLoad) {
  testing::Sheets sheets = testing::SmallWorld();
  // Goes through pointers so that the mark is put in front of the sheets themselves and not of
  // copies.
  for (std::string* sheet : {&sheets.Currencies, &sheets.Generators, &sheets.Managers}) {
    *sheet = Configurations::ByteOrderMark + *sheet;
  }
  SmallWorldContent content(sheets);
  LogCapture capture;
  GameHarness harness(content.Path());
  EXPECT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
  // A mark left in the text would stand before the first column's name in each header; three
  // generators show that the rows were still read.
  EXPECT_EQ(harness.TheGame().GeneratorsList.size(), 3u);
}

}  // namespace
}  // namespace game
