// The designer's live window without the window: a sheet rewritten while the game runs
// restarts the scene on the new content and the current save; a sheet that no longer loads
// leaves the game on the last content that did, with the error kept until it is mended.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../game/GameTestSupport.h"
#include "app/ContentReload.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

// The small world with a stick named as given.
game::testing::Sheets WithStickNamed(const std::string& name) {
  game::testing::Sheets sheets = game::testing::SmallWorld();
  // Takes in the commas on both sides of the name, so only this cell changes: "stick,Stick,"
  // becomes "stick,Twig,". If the small world no longer has this text, find gives npos and replace
  // throws, which fails the test instead of leaving the sheet unedited.
  const std::string from = "stick,Stick,";
  sheets.Currencies.replace(sheets.Currencies.find(from), from.size(), "stick," + name + ",");
  return sheets;
}

// Reads the name from the running game, not from the sheet, so it tells which content is really in
// play.
std::string StickName(GameSession& session) { return session.GetGame()->Generators.at("stick")->Name(); }

class ContentReloadTest : public ::testing::Test {
 protected:
  // The sheets are written before ContentReload is made, because the tests expect a session right
  // after construction. Save and content are sibling folders, so rewriting the sheets leaves the
  // save alone.
  ContentReloadTest() {
    game::testing::WriteContent(content(), WithStickNamed("Stick"), {"wood", "stick", "vimble"});
    SessionSetup setup;
    setup.DataDirectory = (folder.Path() / "data").string();
    setup.ContentDirectory = content().string();
    setup.Dev = true;
    setup.Presentation = game::ScenePresentation::None;
    reload = std::make_unique<ContentReload>(setup);
  }

  fs::path content() const { return folder.Path() / "content"; }
  // Looked up on each call, so after ReloadNow a test sees the session held now and not a
  // reference from before.
  GameSession& session() { return *reload->Session(); }
  void Rewrite(const game::testing::Sheets& sheets) {
    game::testing::WriteContent(content(), sheets, {"wood", "stick", "vimble"});
  }

  // Members are destroyed in reverse order: the game closes first, while its folder still exists
  // and its log is still captured.
  engine::LogCapture capture;
  TemporaryFolder folder;
  std::unique_ptr<ContentReload> reload;
};

TEST_F(ContentReloadTest, AnEditedSheetRestartsTheGameOnTheNewContentAndTheCurrentSave) {
  ASSERT_NE(reload->Session(), nullptr) << reload->Error();
  ASSERT_FALSE(session().StartupFailed()) << session().StartupError();
  EXPECT_EQ(StickName(session()), "Stick");
  session().GetGame()->Economy->Deposit("vimble", 1000);
  // Read back rather than taken to be 1000, so the test doesn't depend on what the player owned
  // before the deposit.
  const double balance = session().GetGame()->Economy->Get("vimble");

  Rewrite(WithStickNamed("Twig"));
  ASSERT_TRUE(reload->ReloadNow());
  ASSERT_FALSE(session().StartupFailed()) << session().StartupError();
  EXPECT_EQ(StickName(session()), "Twig");
  EXPECT_DOUBLE_EQ(session().GetGame()->Economy->Get("vimble"), balance) << "the play before the edit is kept";
  EXPECT_EQ(reload->ContentError(), "");
}

TEST_F(ContentReloadTest, ABrokenSheetKeepsTheLastGoodContentAndShowsItsErrorUntilMended) {
  ASSERT_FALSE(session().StartupFailed());
  // The broken content carries the new name as well. The name staying "Stick" below shows that a
  // failing edit is refused as a whole, not taken up to the bad row.
  game::testing::Sheets broken = WithStickNamed("Twig");
  broken.Generators += "stick,10,0,stick:2,wood:2,,,vimble:20,,,1.15,,,,,\n";
  Rewrite(broken);
  // True even though the sheet is bad: the result doesn't say that the new content loaded,
  // ContentError does.
  ASSERT_TRUE(reload->ReloadNow());
  ASSERT_NE(reload->Session(), nullptr);
  EXPECT_FALSE(session().StartupFailed()) << "the game goes on";
  EXPECT_EQ(StickName(session()), "Stick") << "on the content that loaded last";
  EXPECT_NE(reload->ContentError().find("generators.csv line 6, column ProductionSpeed"), std::string::npos)
      << reload->ContentError();
  EXPECT_FALSE(session().Engine().GetScene().Find("MessageOverlay") == nullptr) << "the error is in the window";

  Rewrite(WithStickNamed("Twig"));
  ASSERT_TRUE(reload->ReloadNow());
  EXPECT_EQ(StickName(session()), "Twig");
  EXPECT_EQ(reload->ContentError(), "");
  EXPECT_TRUE(session().Engine().GetScene().Find("MessageOverlay") == nullptr) << "mended: the error is gone";
}

TEST(ContentWatcher, AChangeIsTakenOnceItHasSettled) {
  TemporaryFolder folder;
  game::testing::WriteFile(folder.Path() / "sheets" / "generators.csv", "a");
  ContentWatcher watcher(folder.Path());
  EXPECT_FALSE(watcher.PollChanged());
  // One byte longer than before, so the file differs in size even if both writes get the same
  // timestamp.
  game::testing::WriteFile(folder.Path() / "sheets" / "generators.csv", "ab");
  EXPECT_FALSE(watcher.PollChanged()) << "the first sight of a change may be a file still being written";
  // The second poll finds nothing changed since the first, so the edit counts as settled and is
  // reported.
  EXPECT_TRUE(watcher.PollChanged());
  EXPECT_FALSE(watcher.PollChanged()) << "once";
  game::testing::WriteFile(folder.Path() / "sheets" / "prestige.csv", "new");
  EXPECT_FALSE(watcher.PollChanged());
  EXPECT_TRUE(watcher.PollChanged()) << "a new sheet counts";
}

}  // namespace
}  // namespace app
