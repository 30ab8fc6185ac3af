// The prestige dialog, driven through the real scene: the header button opens it, it
// tells what is kept and lost, the multiplier now and after and the price; its confirm
// button refuses below the price, needs a second press, and then resets the game as a
// prestige does and shows the new multiplier.

#include "game/ui/PrestigePanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Toast.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;

constexpr const char* OpenButton = "MainScreen/TopBar/PrestigeButton";
constexpr const char* ConfirmButton = "PrestigeDialog/Panel/PrestigeConfirmButton";

// The screen's world with a manager for wood and a first prestige that costs 500 money.
testing::Sheets PricedWorld(const std::string& prestigeRows = "1,vimble:500,,,10\n") {
  // The row's last number is the coefficient for levels past the table: after the first prestige
  // at 500 the next costs 500 x 10. Passing no rows leaves the header alone, which makes the
  // prestige free.
  testing::Sheets sheets = testing::ScreenWorld();
  sheets.Managers = testing::ManagerHeader + "\nwood,2,1,1,wood,Apprentice Woodcutter,currencies/wood,vimble:10,,\n";
  sheets.Prestige = testing::PrestigeHeader + "\n" + prestigeRows;
  return sheets;
}

// Starts one screen per test on a world the test may choose, which is why the content is made in
// Start and not with the fixture.
class PrestigeDialogTest : public ::testing::Test {
 protected:
  void Start(const testing::Sheets& sheets = PricedWorld()) {
    // The content must be written first, as the screen reads it from that path while it starts.
    content = std::make_unique<SmallWorldContent>(sheets, testing::ScreenWorldIcons);
    screen = std::make_unique<ScreenHarness>(content->Path(), testing::PastTheTutorial(nullptr));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    screen->Frames(1);
  }
  // Finds the panel by name on each call, open or closed, so the header's caption and alert can be
  // read before the dialog was ever opened.
  PrestigePanel& Panel() { return *screen->UI().GetScene().Find("PrestigeDialog")->GetComponent<PrestigePanel>(); }
  Prestige& Model() { return *screen->TheGame().Prestige; }
  double Money() { return screen->TheEconomy().Get("vimble"); }

  // Members are destroyed from the last to the first, so the screen goes before the content it
  // runs on and the log capture outlives both.
  LogCapture capture;
  std::unique_ptr<SmallWorldContent> content;
  std::unique_ptr<ScreenHarness> screen;
};

TEST_F(PrestigeDialogTest, TellsWhatIsKeptAndLostAndRefusesBelowThePrice) {
  Start();
  ASSERT_TRUE(screen->Press(OpenButton));
  screen->Frames(1);
  ASSERT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().MultiplierNow->Text, "x1");
  EXPECT_EQ(Panel().MultiplierAfter->Text, "x2");
  EXPECT_EQ(Panel().KeepText->Text,
            "Your prestige level (0 now, 1 after) and its multiplier: every crafter makes x2 as much, for good.");
  EXPECT_EQ(Panel().LoseText->Text,
            "Every crafter and its levels, every manager, and all your money and goods.");
  EXPECT_EQ(Panel().PriceText->Text, "Price: <sprite name=vimble> 500\nYou have: <sprite name=vimble> 100");

  EXPECT_FALSE(Panel().ConfirmButton->Interactable);
  EXPECT_FALSE(Panel().HeaderAlert->ActiveSelf());
  EXPECT_FALSE(screen->Press(ConfirmButton));
  // Calls the handler past the disabled button, and twice, because one call could at most arm it
  // and the second would buy. With 100 of the 500 needed, both must be refused by the panel
  // itself.
  Panel().OnConfirmPressed();
  Panel().OnConfirmPressed();
  EXPECT_EQ(Model().PrestigeLevel, 0) << "below the price nothing arms or buys, even called directly";
  EXPECT_FALSE(Panel().IsArmed());
  EXPECT_EQ(Money(), 100);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PrestigeDialogTest, TheSecondPressResetsTheGameAndShowsTheNewMultiplier) {
  Start();
  Generator& wood = screen->GeneratorById("wood");
  // The hire and the level are there to be lost. The manager costs 10, so 100 - 10 + 410 gives
  // exactly the 500 checked below: meeting the price to the last coin is enough.
  ASSERT_TRUE(screen->TheGame().Managers->PurchaseManager("wood"));
  wood.SetCurrentLevel(4);
  screen->TheEconomy().Deposit("vimble", 410);
  screen->TheEconomy().Deposit("wood", 7);
  ASSERT_EQ(Money(), 500);
  // The header is refreshed in a frame even while the dialog is closed.
  screen->Frames(1);
  EXPECT_EQ(Panel().HeaderCaption->Text, "x1");
  EXPECT_TRUE(Panel().HeaderAlert->ActiveSelf()) << "the header tells of a price met";

  ASSERT_TRUE(screen->Press(OpenButton));
  screen->Frames(1);
  EXPECT_EQ(Panel().PriceText->Text, "Price: <sprite name=vimble> 500\nYou have: <sprite name=vimble> 500");
  // The first press only arms the button. Level and money are both checked after it, so neither
  // may change before the second.
  ASSERT_TRUE(screen->Press(ConfirmButton));
  screen->Frames(1);
  EXPECT_TRUE(Panel().IsArmed());
  EXPECT_EQ(Panel().ConfirmCaption->Text, "Press again to prestige");
  EXPECT_EQ(Model().PrestigeLevel, 0) << "one press resets nothing";
  EXPECT_EQ(Money(), 500);

  ASSERT_TRUE(screen->Press(ConfirmButton));
  EXPECT_EQ(Model().PrestigeLevel, 1);
  // Looked up again after the reset and not taken from the reference above, so the checks hold for
  // whatever generator the game has now.
  Generator& reset = screen->GeneratorById("wood");
  EXPECT_EQ(reset.CurrentLevel(), 1) << "the starting crafter is back at its first level";
  EXPECT_FALSE(reset.Managed);
  EXPECT_EQ(screen->TheGame().Managers->GetManagerLevel("wood"), 0);
  EXPECT_EQ(Money(), 0) << "every balance is emptied";
  EXPECT_EQ(screen->TheEconomy().Get("wood"), 0);
  // At prestige level 1 the factor is 1 + 1 = 2, applied to the one wood a first-level crafter
  // makes.
  EXPECT_EQ(reset.CraftingOutput()->Value, 2) << "every crafter makes level + 1 times its output";

  // The level, the balances and the crafter changed with the press itself; closing, header and
  // hint are checked after a frame.
  screen->Frames(1);
  EXPECT_FALSE(Panel().IsOpen()) << "the dialog closes";
  EXPECT_FALSE(Panel().IsArmed());
  EXPECT_EQ(Panel().HeaderCaption->Text, "x2");
  EXPECT_FALSE(Panel().HeaderAlert->ActiveSelf()) << "the balances are gone with the purchase";
  ASSERT_TRUE(screen->UI().Hint);
  EXPECT_TRUE(screen->UI().Hint->IsShown());
  EXPECT_EQ(screen->UI().Hint->ShownText(), "Prestige 1: every crafter makes x2");
  // Manual again, the crafter counts in the rates while a tap's cycle runs.
  ASSERT_TRUE(screen->Press("Row_wood/Card/ProduceButton"));
  // The tap's cycle must be running when the row is refreshed, as an idle manual crafter shows a
  // rate of 0.
  screen->Frames(1);
  EXPECT_EQ(screen->UI().AllGenerators.at("wood")->Rate->Text, "2/s") << "the row shows the doubled output";

  ASSERT_TRUE(screen->Press(OpenButton));
  screen->Frames(1);
  EXPECT_EQ(Panel().MultiplierNow->Text, "x2");
  EXPECT_EQ(Panel().MultiplierAfter->Text, "x3");
  // The table has a single row, so the second prestige goes by that row: 500 x 10 = 5000, written
  // as 5.00K.
  EXPECT_EQ(Panel().PriceText->Text, "Price: <sprite name=vimble> 5.00K\nYou have: <sprite name=vimble> 0")
      << "the last row's price, scaled by its coefficient";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PrestigeDialogTest, ClosingTheDialogAsksForBothPressesAgain) {
  Start();
  // 100 + 400 meets the price exactly, so the confirm button can be armed at all.
  screen->TheEconomy().Deposit("vimble", 400);
  ASSERT_TRUE(screen->Press(OpenButton));
  ASSERT_TRUE(screen->Press(ConfirmButton));
  ASSERT_TRUE(Panel().IsArmed());
  ASSERT_TRUE(screen->Press("PrestigeDialog/Panel/CloseButton"));
  // Gives the closing dialog time to finish before it is opened again.
  screen->Frames(30);
  ASSERT_TRUE(screen->Press(OpenButton));
  EXPECT_FALSE(Panel().IsArmed());
  EXPECT_EQ(Panel().ConfirmCaption->Text, "Prestige");
  // Counts as a first press again. Had the arming survived the close, this one would have bought
  // the prestige and the level would be 1.
  ASSERT_TRUE(screen->Press(ConfirmButton));
  EXPECT_EQ(Model().PrestigeLevel, 0);
}

TEST_F(PrestigeDialogTest, WithoutAPriceThePrestigeIsFree) {
  // An empty string in place of the rows leaves the sheet with its header only.
  Start(PricedWorld(""));
  ASSERT_TRUE(screen->Press(OpenButton));
  EXPECT_EQ(Panel().PriceText->Text, "Price: free");
  EXPECT_TRUE(Panel().ConfirmButton->Interactable);
  // Free does not mean unguarded: the prestige still takes two presses, the first to arm and the
  // second to reset.
  ASSERT_TRUE(screen->Press(ConfirmButton));
  ASSERT_TRUE(screen->Press(ConfirmButton));
  EXPECT_EQ(Model().PrestigeLevel, 1);
}

}  // namespace
}  // namespace game
