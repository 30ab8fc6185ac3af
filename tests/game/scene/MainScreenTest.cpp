// The main screen as the scene builds it: the buttons a script presses are found under
// the names the scene documents, the settings reach the components, and the offline dialog
// tells what was made and steps aside when closed.

#include "game/scene/MainScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/ScreenStyle.h"
#include "game/support/NumberText.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;
using testing::StoreWithLevels;

// The buttons are only looked up, never pressed, so it does not matter that two dialogs are open
// at once over the rows they cover.
TEST(MainScreenScene, EveryDocumentedButtonIsFoundByItsName) {
  SmallWorldContent content(testing::ScreenWorld(), testing::ScreenWorldIcons);
  auto store = StoreWithLevels({});
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 60));
  store->SetString(Economy::AmountKey("wood"), "5");
  ScreenHarness screen(content.Path(), std::move(store));
  screen.Frames(1);
  // The add dialog is opened for the wood tab before the lookup, because the list below also asks
  // for a button inside one of its offers, Offer_stick.
  screen.UI().AddGeneratorModal->ShowAddGeneratorModal("wood");
  screen.Frames(1);
  const char* ids[] = {
      "MainScreen/TopBar/MultiplierButton",
      "MainScreen/TabBar/Tabs/wood",
      "MainScreen/TabBar/Tabs/stone",
      "MainScreen/TabBar/Tabs/metal",
      "MainScreen/TabBar/Tabs/workshop",
      "Page_wood/AddGeneratorButton",
      "Page_workshop/AddGeneratorButton",
      "Row_wood/Card/ProduceButton",
      "Row_wood/Card/UpgradeButton",
      "Row_wood/Card/SellButton",
      "Row_wood/Card/Manager/ManagerButton",
      "AddGeneratorDialog/Panel/CloseButton",
      "AddGeneratorDialog/Backdrop",
      "Offer_stick/BuyButton",
      "IdleProgressDialog/Panel/ContinueButton",
      "IdleProgressDialog/Backdrop",
  };
  // EXPECT rather than ASSERT, so one missing name does not hide the others; the message gives the
  // name that failed.
  for (const char* id : ids) EXPECT_NE(screen.FindButton(id), nullptr) << id;
}

TEST(MainScreenScene, TheLastRowScrollsClearOfTheNewCrafterButton) {
  // Four rows in the wood tab and something left to buy, on the reference phone: the fourth
  // row's sell button starts under the floating button and is reached after a scroll down.
  auto store = StoreWithLevels({{"wood", 10}, {"stick", 5}, {"fiber", 3}, {"plank", 2}});
  // The stock is what gives the last check its meaning: a balance of 0 shows a sale only because
  // the game starts with 5 planks.
  store->SetString(Economy::AmountKey("plank"), "5");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  // A reference to the engine's own screen, so the size written here is the one the following
  // frames lay out for.
  engine::Screen& size = screen.Engine().GetScreen();
  size.Width = 540;
  size.Height = 960;
  screen.Frames(30);
  // If the floating button were hidden, nothing could cover the fourth row and the test would pass
  // without proving anything.
  ASSERT_TRUE(screen.FindButton("Page_wood/AddGeneratorButton")->GetSceneObject().ActiveInHierarchy());

  auto* scroll = screen.UI().Tabs.at("wood")->GeneratorRoot->GetSceneObject().GetComponentInParent<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  // 0 is the bottom end of the list. The frames after it let the rows move before the tap is aimed
  // at one of them.
  scroll->SetVerticalNormalizedPosition(0);
  screen.Frames(2);
  // A tap lands on whatever lies topmost at that place, so the result is read from the economy: a
  // covered sell button would leave the planks unsold.
  screen.Tap("Row_plank/Card/SellButton");
  EXPECT_EQ(screen.TheEconomy().Get("plank"), 0) << "the tap reached the sell button, not the button above it";
}

TEST(MainScreenScene, TheSettingsReachTheComponents) {
  ScreenHarness screen;
  GameUI& ui = screen.UI();
  EXPECT_EQ(ui.VimbleLerpSpeed, style::VimbleLerpSpeed);
  // The sizes must agree before the loop, which reads both lists with the same index.
  ASSERT_EQ(ui.UpgradeMultipliers.size(), style::UpgradeMultipliers.size());
  for (std::size_t i = 0; i < ui.UpgradeMultipliers.size(); ++i) {
    EXPECT_EQ(ui.UpgradeMultipliers[i].Multiplier, style::UpgradeMultipliers[i].Multiplier);
    EXPECT_FALSE(ui.UpgradeMultipliers[i].ButtonUpSprite.IsEmpty());
  }
  EXPECT_EQ(ui.UpgradeMultipliers.front().Multiplier, 0) << "a new start buys one level per press";
  ASSERT_EQ(ui.CraftingTabDefinitions.size(), style::Tabs.size());
  EXPECT_EQ(ui.CraftingTabDefinitions.front().Name, "wood");
  for (const GameUI::TabDefinition& tab : ui.CraftingTabDefinitions) EXPECT_FALSE(tab.Icon.IsEmpty()) << tab.Name;
  EXPECT_FALSE(ui.TabLockedIcon.IsEmpty());
  // 160 dots per inch, the engine's default screen: 160 / 8.
  EXPECT_EQ(ui.EventSystem->PixelDragThreshold, 20);

  // Relies on a new game already having a wood row, with nothing stored.
  GeneratorEntry& row = *ui.AllGenerators.at("wood");
  EXPECT_EQ(row.HappyColor, style::HappyColor);
  EXPECT_EQ(row.SadColor, style::SadColor);
  EXPECT_EQ(row.WarningColor, style::WarningColor);
  EXPECT_EQ(row.NormalColor, style::NormalColor);
  EXPECT_EQ(row.HardBlockedPunchUpDelay, style::HardBlockedPunchUpDelay);
  EXPECT_EQ(row.OutputLerpSpeed, style::OutputLerpSpeed);
}

TEST(MainScreenScene, TheOfflineDialogTellsWhatWasMadeAndStepsAsideWhenClosed) {
  SmallWorldContent content(testing::ScreenWorld(), testing::ScreenWorldIcons);
  auto store = StoreWithLevels({});
  store->SetInt(Game::ManagedKey("wood"), 1);
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 7200));
  // Set up before the harness, so that errors logged during the start are counted at the end as
  // well.
  LogCapture capture;
  ScreenHarness screen(content.Path(), testing::PastTheTutorial(std::move(store)));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);

  // Only wood was made while away, one a second for two hours.
  Modal& dialog = *screen.TheGame().IdleProgressModal;
  EXPECT_TRUE(dialog.IsOpen());
  const std::string text = screen.TheGame().IdleProgressDetails->Text;
  const std::string before = "While you were away, your crafters made ";
  const std::string after = " items!";
  // Searching backwards from position 0 can match only at the very start, which makes this a check
  // of the prefix.
  ASSERT_EQ(text.rfind(before, 0), 0u) << text;
  // Must hold before the substr calls below: on a shorter text the unsigned subtractions would
  // wrap round. Strictly greater, so at least one character is left for the amount.
  ASSERT_GT(text.size(), before.size() + after.size());
  EXPECT_EQ(text.substr(text.size() - after.size()), after);
  // About 7200 items, in the letters notation as every amount on the screen.
  const std::string items = text.substr(before.size(), text.size() - before.size() - after.size());
  // Two readings are accepted because the count may end a little short of two full hours: 7200
  // items read 7.20K, 7190 read 7.19K.
  EXPECT_TRUE(items == "7.19K" || items == "7.20K") << items;

  // Aimed at the sell button while the dialog is still open. The wood made while away is already
  // in the balance, so a tap that got through would sell it and drop the amount far below 7000.
  screen.Tap("Row_wood/Card/SellButton");
  EXPECT_GT(screen.TheEconomy().Get("wood"), 7000) << "the open dialog lies over the sell button and takes the tap";
  screen.Tap("IdleProgressDialog/Panel/ContinueButton");
  EXPECT_FALSE(dialog.IsOpen());
  screen.Tap("Row_wood/Card/SellButton");
  // Below 2 rather than exactly 0, since the managed wood crafter keeps working and may add a
  // piece around the sale.
  EXPECT_LT(screen.TheEconomy().Get("wood"), 2) << "once closed, the screen takes taps again";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A window wider than 4:3 shows the rows in columns across its width (three at 16:9), a
// phone's the single column; a resize moves between them in the next frame.
TEST(MainScreenScene, AWideWindowShowsTheRowsInColumns) {
  // Four rows are the fewest that fill a line of three and still open a second one.
  auto store = StoreWithLevels({{"wood", 20}, {"stick", 8}, {"fiber", 4}, {"plank", 2}});
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  struct Case {
    int Width;
    int Height;
    int Columns;
  };
  // One screen goes through all the sizes, so the layout has to change in both directions: 3, 1,
  // 3, then 1 column. 1440 x 1080 is exactly 4:3, not wider, and so keeps the single column.
  for (const Case c : {Case{1920, 1080, 3}, Case{540, 960, 1}, Case{1280, 720, 3}, Case{1440, 1080, 1}}) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    // Taking the picture also brings the layout to this size, so the rows are measured after it.
    screen.Shot("wide-layout", c.Width, c.Height);
    std::vector<engine::Rect> rows;
    for (const char* id : {"wood", "stick", "fiber", "plank"}) {
      // Collected in the order the rows stand on the screen; the checks below take index 0 as the
      // first row and index Columns as the start of the second line.
      rows.push_back(screen.UI().FindRow(id)->GetSceneObject().GetComponent<engine::RectTransform>()->WorldRect());
    }
    // Counts the first row itself, then each following row at the same height, up to the first
    // that differs. At 1920 x 1080 rows 0, 1 and 2 share a height and row 3 does not, so it ends
    // at 3.
    int beside = 1;
    while (beside < static_cast<int>(rows.size()) && std::abs(rows[beside].Y - rows[0].Y) < 1e-3f) ++beside;
    EXPECT_EQ(beside, c.Columns) << "rows side by side in the first line";
    // Y grows upwards, so a lower line has the smaller Y. The index stays inside the four rows: at
    // most 3, with three columns.
    EXPECT_LT(rows[c.Columns].Y, rows[0].Y) << "the next row opens the next line";
    EXPECT_NEAR(rows[0].Width, rows[c.Columns].Width, 1e-3f) << "every column as wide";
  }
}

TEST(MainScreenScene, AFailedStartShowsNoHalfBuiltScreen) {
  testing::Sheets broken = testing::ScreenWorld();
  // The extra wood row goes into this test's own copy of the sheets before they are written out,
  // and is enough to make the start fail.
  broken.Generators += "wood,20,0,wood:1,,,,vimble:10,,,1,,,,,\n";
  SmallWorldContent content(broken, testing::ScreenWorldIcons);
  LogCapture capture;
  testing::GameHarness harness(content.Path());
  ASSERT_TRUE(harness.TheGame().StartupFailed());
  for (const char* root : {MainScreen::RootName, MainScreen::AddGeneratorDialogName, MainScreen::IdleProgressDialogName}) {
    // The roots are still found after the failure: they exist but are switched off, so the check
    // is for an inactive object, not a missing one.
    engine::SceneObject* object = harness.Engine().GetScene().Find(root);
    ASSERT_NE(object, nullptr) << root;
    EXPECT_FALSE(object->ActiveSelf()) << root;
  }
  // A frame is run after the failure so that a component working on the unfinished screen would
  // get the chance to log an error, which the count below would show.
  harness.Frame(0.1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "the failure itself, and nothing from the screen after it";
}

}  // namespace
}  // namespace game
