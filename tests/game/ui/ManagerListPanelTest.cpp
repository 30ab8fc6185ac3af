// The manager list, driven through the real scene: the row's button opens it on the
// generator's next manager, the hire button takes presses only while the price is held,
// a hire pays and shows at once on the row (speed, output, price) and in the list (the
// next rank), and what was hired comes back after a restart.

#include "game/ui/ManagerListPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Manager.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/ManagerRankEntry.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;

// The screen's world with two managers for wood: the first makes its cycles twice as
// fast, the second (which replaces the first) halves its upgrade prices and triples its
// output, and asks for wood besides money.
testing::Sheets WorldWithManagers() {
  testing::Sheets sheets = testing::ScreenWorld();
  // The numbers after the list's id are the boosts for speed, upgrade cost and production, and the
  // order of the rows is the order of the ranks. Prices are chosen to use up the starting 100: 100
  // - 40 leaves 60, which is exactly the second price, so only the 5 wood can hold the second hire
  // back.
  sheets.Managers = testing::ManagerHeader +
                    "\n"
                    "wood,2,1,1,wood,Apprentice Woodcutter,currencies/wood,vimble:40,,\n"
                    "wood,1,2,3,wood,Master Woodcutter,currencies/wood,vimble:60,wood:5,\n";
  return sheets;
}

constexpr const char* ListButton = "Row_wood/Card/ManagerListButton";
constexpr const char* HireButton = "ManagerListDialog/Panel/Next/ManagerHireButton";

// Runs the game on a store file that outlives a single screen, so that a test can leave and come
// back.
class ManagerListTest : public ::testing::Test {
 protected:
  // Each run is a new engine and game on the same store file, as a new process would be.
  void StartRun() {
    auto opened = engine::SqlitePreferenceStore::Open(folder.Path() / "preferences.db");
    // A fatal check returns from the function it stands in, which is why StartRun returns nothing
    // and is called as a plain statement.
    ASSERT_TRUE(opened.Store) << opened.Error;
    screen = std::make_unique<ScreenHarness>(content.Path(), testing::PastTheTutorial(std::move(opened.Store)));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    screen->Frames(1);
  }
  // Pauses first, as a host does when the player leaves, then destroys the screen and with it the
  // engine and the store. The file must be let go before StartRun opens it again.
  void Leave() {
    screen->Engine().SendPause(true);
    screen.reset();
  }
  // These helpers look their object up on each call, so they stay right after a restart. A
  // reference kept from before Leave() would point into the destroyed screen.
  ManagerListPanel& List() { return *screen->UI().ManagerList; }
  GeneratorEntry& Row() { return *screen->UI().AllGenerators.at("wood"); }
  Generator& Wood() { return screen->GeneratorById("wood"); }
  std::string RankState(std::size_t index) { return List().Ranks().at(index)->StateText->Text; }

  // The order matters, as members are destroyed from the last to the first: the screen goes before
  // the folder with its store file and the content it was started from, and the log capture goes
  // last.
  LogCapture capture;
  SmallWorldContent content{WorldWithManagers(), testing::ScreenWorldIcons};
  testing::TemporaryFolder folder;
  std::unique_ptr<ScreenHarness> screen;
};

TEST_F(ManagerListTest, TheRowOpensItsGeneratorsListOnTheNextManager) {
  StartRun();
  EXPECT_EQ(Row().ManagerListText->Text, "0/2") << "beside the automation button, the count alone";
  ASSERT_TRUE(screen->Press(ListButton));
  screen->Frames(1);
  EXPECT_TRUE(List().IsOpen());
  EXPECT_EQ(List().ShownListId(), "wood");
  EXPECT_EQ(List().Title->Text, "Wood managers");
  EXPECT_EQ(List().NextName->Text, "Apprentice Woodcutter");
  EXPECT_EQ(List().NextRank->Text, "Rank 1 of 2");
  EXPECT_EQ(List().NextBoosts->Text, "cycles 2x faster");
  EXPECT_EQ(List().NextNote->Text, "Also runs Wood by itself.");
  EXPECT_EQ(List().HireCost->Text, "Hire  <sprite name=vimble> 40");
  // Fatal, because the entries are indexed below and both must be there.
  ASSERT_EQ(List().Ranks().size(), 2u);
  EXPECT_EQ(RankState(0), game::TextOf(ManagerListPanel::NextTextId));
  EXPECT_EQ(RankState(1), game::TextOf(ManagerListPanel::LaterTextId));
  // A cost boost of 2 divides the price by two and reads as 50 % cheaper; the speed boost of 1 is
  // left out.
  EXPECT_EQ(List().Ranks()[1]->BoostText->Text, "upgrades 50 % cheaper, makes 3x as much");
  EXPECT_FALSE(List().NextPortrait->Sprite.IsEmpty()) << "the sheet's icon is the portrait";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(ManagerListTest, AHirePaysRefreshesTheRowAndShowsTheNextRank) {
  StartRun();
  ASSERT_TRUE(screen->Press(ListButton));
  screen->Frames(1);
  EXPECT_EQ(Row().Rate->Text, "0/s") << "a manual crafter that nobody taps makes nothing";
  // Kept as a copy of the text, since the label itself changes with the second hire.
  const std::string upgradeBefore = Row().UpgradeCost->Text;

  ASSERT_TRUE(screen->Press(HireButton));
  EXPECT_EQ(screen->TheEconomy().Get("vimble"), 60) << "the price is paid";
  EXPECT_EQ(screen->TheGame().Managers->GetManagerLevel("wood"), 1);
  EXPECT_TRUE(Wood().Managed) << "a manager runs the generator";
  // The speed is the length of a cycle, so smaller is faster: 1 divided by the boost of 2 gives
  // 0.5, and one wood each 0.5 s is the 2/s checked below.
  EXPECT_EQ(Wood().CurrentStage.ProductionSpeed, 0.5f);
  // The model changes with the press, the labels only with a frame, so what the row and the list
  // show is checked after this one.
  screen->Frames(1);
  EXPECT_EQ(Row().Rate->Text, "2/s") << "the row shows the faster cycles in the same frame's refresh";
  EXPECT_FALSE(Row().ManagerButtonRoot->ActiveSelf());
  EXPECT_EQ(Row().ManagerListText->Text, "Managers 1/2") << "the list button takes the automation's place";
  EXPECT_EQ(List().NextName->Text, "Master Woodcutter");
  EXPECT_EQ(List().NextRank->Text, "Rank 2 of 2");
  EXPECT_EQ(List().NextNote->Text, "Takes over from the manager before.");
  EXPECT_EQ(RankState(0), game::TextOf(ManagerListPanel::HiredTextId));
  EXPECT_EQ(List().Ranks()[0]->CostText->Text, "") << "a hired rank shows no price";
  EXPECT_EQ(RankState(1), game::TextOf(ManagerListPanel::NextTextId));

  // The second rank wants wood too: refused until it is there.
  EXPECT_FALSE(List().HireButton->Interactable);
  // Press reports false for a button that takes no presses. The 60 money would cover the price, so
  // it is the wood that is lacking.
  EXPECT_FALSE(screen->Press(HireButton));
  EXPECT_EQ(screen->TheEconomy().Get("vimble"), 60) << "a refused hire takes nothing";
  screen->TheEconomy().Deposit("wood", 5);
  // The button looks at the balances anew in a frame; without one it would still be refusing.
  screen->Frames(1);
  EXPECT_TRUE(List().HireButton->Interactable);
  ASSERT_TRUE(screen->Press(HireButton));
  screen->Frames(1);
  EXPECT_EQ(screen->TheEconomy().Get("vimble"), 0);
  // Boosts of ranks do not add up: the second manager's speed boost is 1, so the cycle is back at
  // its full length. With three times the output that makes 3/s.
  EXPECT_EQ(Wood().CurrentStage.ProductionSpeed, 1.0f) << "the master replaces the apprentice's boost";
  EXPECT_EQ(Row().Rate->Text, "3/s");
  EXPECT_NE(Row().UpgradeCost->Text, upgradeBefore);
  EXPECT_EQ(Row().UpgradeCost->Text, "Upgrade x1 <sprite name=vimble> 5") << "half the sheet's 10";
  EXPECT_FALSE(List().HireButtonRoot->ActiveSelf()) << "nobody is left to hire";
  EXPECT_EQ(List().NextRank->Text, "All 2 ranks hired");
  EXPECT_EQ(RankState(1), game::TextOf(ManagerListPanel::HiredTextId));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(ManagerListTest, HiredRanksAndTheirBoostsSurviveARestart) {
  StartRun();
  ASSERT_TRUE(screen->Press(ListButton));
  // Hires 40 money's worth and leaves without another frame, so what comes back below was written
  // by the hire itself or on the way out.
  ASSERT_TRUE(screen->Press(HireButton));
  Leave();

  StartRun();
  EXPECT_EQ(screen->TheGame().Managers->GetManagerLevel("wood"), 1);
  // The boost must be worked out again from the restored rank, as the generator is a new object in
  // this run.
  EXPECT_EQ(Wood().CurrentStage.ProductionSpeed, 0.5f);
  EXPECT_TRUE(Wood().Managed);
  screen->Frames(1);
  EXPECT_EQ(Row().Rate->Text, "2/s");
  EXPECT_EQ(Row().ManagerListText->Text, "Managers 1/2");
  ASSERT_TRUE(screen->Press(ListButton));
  EXPECT_EQ(RankState(0), game::TextOf(ManagerListPanel::HiredTextId));
  EXPECT_EQ(List().NextName->Text, "Master Woodcutter");
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(ManagerListTest, ARowWithoutAListKeepsTheWholePlaceForAutomation) {
  StartRun();
  Generator& stickCrafter = screen->GeneratorById("stick");
  // Stick is not owned in this world and has no row; it gets a level first and is then spawned by
  // hand.
  stickCrafter.SetCurrentLevel(1);
  GeneratorEntry& stick = *screen->UI().SpawnGenerator(stickCrafter);
  screen->Frames(1);
  ASSERT_TRUE(stick.ManagerButtonRoot->ActiveSelf());
  EXPECT_FALSE(stick.ManagerListButtonRoot->GetSceneObject().ActiveSelf());
  // Takes the row as an argument so that both rows are measured in the same way.
  auto width = [](GeneratorEntry& row) {
    return row.ManagerButtonRoot->GetComponent<engine::RectTransform>()->SizeDelta().X;
  };
  // Nobody is hired in wood's row, so its automation button is still there to be measured beside
  // the list button. The widths and the gap come from the scene, and only their sum is fixed here.
  EXPECT_EQ(width(stick), width(Row()) + Row().ManagerListButtonRoot->SizeDelta().X + Row().ManagerListGap)
      << "wood shares the place with its list button, stick has it alone";
}

// What each boost says to the player; a boost of 0 or 1 does nothing and is not named.
TEST(ManagerBoostText, SaysWhatEachBoostDoes) {
  struct Case {
    int Speed, Cost, Production;
    const char* Expected;
  };
  // A cost boost n leaves 1/n of the price: 10 gives 1 - 1/10, or 90 %, and 3 gives 66.7, shown as
  // 67 %. The row of zeros makes sure that a boost of 0 is passed over and never divided by.
  constexpr Case cases[] = {
      {2, 1, 1, "cycles 2x faster"},
      {1, 10, 1, "upgrades 90 % cheaper"},
      {1, 3, 1, "upgrades 67 % cheaper"},  // a third of the price, rounded
      {1, 1, 3, "makes 3x as much"},
      {4, 2, 2, "cycles 4x faster / upgrades 50 % cheaper / makes 2x as much"},
      {0, 0, 0, "no boost"},
      {1, 1, 1, "no boost"},
  };
  for (const Case& c : cases) {
    Manager manager;
    manager.SpeedBoost = c.Speed;
    manager.CostReduction = c.Cost;
    manager.ProductionBoost = c.Production;
    // The separator is the caller's choice; here it is a slash, while the list of ranks above
    // joins its boosts with a comma.
    EXPECT_EQ(ManagerListPanel::BoostText(manager, " / "), c.Expected) << c.Speed << " " << c.Cost << " " << c.Production;
  }
}

}  // namespace
}  // namespace game
