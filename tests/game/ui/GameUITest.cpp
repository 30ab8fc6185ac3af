// The main screen controller, driven through the real scene: which tabs are locked and
// when they open, switching tabs, the rows made at start-up and on purchase, a generator
// whose tab is missing, the screen after a prestige, the tabs' alert markers, the
// multiplier button and the money counter.

#include "game/ui/GameUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/support/PlayerSettings.h"
#include "game/progression/Prestige.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"
#include "game/ui/TabButton.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;
using testing::StoreWithLevels;

// Asks IsUnlocked and not which page is shown, because the first tab can be on screen while it is
// still locked.
std::set<std::string> UnlockedTabs(GameUI& ui) {
  std::set<std::string> open;
  for (const auto& [name, tab] : ui.Tabs) {
    if (GameUI::IsUnlocked(*tab)) open.insert(name);
  }
  return open;
}

// Keeps the order in which AllGenerators is walked. Expected lists such as wood, stick are not
// alphabetical, so that order is part of what the tests check.
std::vector<std::string> RowIds(GameUI& ui) {
  std::vector<std::string> ids;
  for (const auto& [id, row] : ui.AllGenerators) ids.push_back(id);
  return ids;
}

// A world whose starting wood crafter belongs to another tab than the first one.
testing::Sheets WoodInTheStoneTab() {
  testing::Sheets sheets = testing::ScreenWorld();
  // Has to match the wood row of the sheet character for character. If that row changes, find
  // returns npos and replace throws, so the test cannot quietly run on the unchanged world.
  const std::string from = "vimble:50,wood,false,true,false";
  sheets.Generators.replace(sheets.Generators.find(from), from.size(), "vimble:50,stone,false,true,false");
  return sheets;
}

class MainScreenTest : public ::testing::Test {
 protected:
  // Accepts a null store as the default game and passes every store through PastTheTutorial, so
  // the tutorial never interferes here. No frame is run: a test sees the state right after
  // start-up and calls Frames itself where it needs updates.
  void Start(std::unique_ptr<engine::PreferenceStore> store = nullptr, const testing::Sheets& sheets = testing::ScreenWorld()) {
    if (!store) store = StoreWithLevels({});
    content = std::make_unique<SmallWorldContent>(sheets, testing::ScreenWorldIcons);
    screen = std::make_unique<ScreenHarness>(content->Path(), testing::PastTheTutorial(std::move(store)));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
  }
  GameUI& UI() { return screen->UI(); }
  GameUI::TabData& Tab(const std::string& name) { return *UI().Tabs.at(name); }

  // Constructed before the screen and destroyed after it, so errors logged during start-up are
  // counted too.
  LogCapture capture;
  std::unique_ptr<SmallWorldContent> content;
  std::unique_ptr<ScreenHarness> screen;
};

// A tab opens when a row is made in it or when the product of an owned crafter names it. With the
// gear owned, its row opens stone and its product opens metal, although the stick that would also
// open stone is not owned.
TEST_F(MainScreenTest, StartUpOpensTheTabsOfTheRowsAndOfWhatTheirProductsUnlock) {
  struct Case {
    std::vector<std::pair<const char*, int>> Levels;
    bool WoodInStone;
    std::set<std::string> Unlocked;
    std::vector<std::string> Rows;
    const char* Why;
  };
  const Case cases[] = {
      {{}, false, {"wood"}, {"wood"}, "a new game: the wood row opens its tab; vimble is owned but spawns no row"},
      {{{"stick", 1}}, false, {"wood", "stone"}, {"wood", "stick"}, "the stick's product opens the stone tab"},
      {{{"gear", 1}}, false, {"wood", "stone", "metal"}, {"wood", "gear"}, "the gear opens its own tab and metal"},
      {{}, true, {"stone"}, {"wood"}, "the first tab is shown even while it is locked"},
  };
  for (const Case& c : cases) {
    auto store = StoreWithLevels({});
    for (const auto& [id, level] : c.Levels) store->SetInt(Game::LevelKey(id), level);
    Start(std::move(store), c.WoodInStone ? WoodInTheStoneTab() : testing::ScreenWorld());
    screen->Frames(2);
    EXPECT_EQ(UnlockedTabs(UI()), c.Unlocked) << c.Why;
    EXPECT_EQ(RowIds(UI()), c.Rows) << c.Why;
    ASSERT_TRUE(UI().CurrentTab) << c.Why;
    EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood") << c.Why;
    for (const auto& [name, tab] : UI().Tabs) {
      // Being shown and being unlocked are independent. In the last case wood is the current page
      // and yet locked, so its canvas is on and its button takes no press while the icon is still
      // the lock.
      const bool current = tab == UI().CurrentTab;
      const bool unlocked = c.Unlocked.count(name) > 0;
      EXPECT_EQ(tab->Canvas->IsEnabled(), current) << name << ": " << c.Why;
      EXPECT_EQ(tab->Button->Button->Interactable, !current) << name << ": " << c.Why;
      EXPECT_EQ(tab->Button->Icon->Sprite, unlocked ? tab->Definition.Icon : UI().TabLockedIcon) << name;
      EXPECT_EQ(tab->Button->Icon->Color, unlocked ? engine::Color::White() : UI().TabLockedIconColor) << name;
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.Why;
    // Destroys the screen before the next round replaces the content it was loaded from.
    screen.reset();
  }
}

TEST_F(MainScreenTest, ATabNamedByAProductOpensWithTheRowNotWithTheFirstEarnings) {
  Start();
  // Puts sticks in the purse without any stick crafter. Stone must stay locked, because the
  // unlocking follows the crafter's row and not the balance of its product.
  screen->TheEconomy().Deposit("stick", 5);
  screen->Frames(3);
  EXPECT_EQ(UnlockedTabs(UI()), (std::set<std::string>{"wood"})) << "earning sticks opens nothing";

  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  ASSERT_TRUE(screen->Press("Offer_stick/BuyButton"));
  EXPECT_EQ(UnlockedTabs(UI()), (std::set<std::string>{"wood", "stone"}));
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood") << "unlocking does not switch";
  EXPECT_EQ(RowIds(UI()), (std::vector<std::string>{"wood", "stick"}));
  EXPECT_EQ(screen->GeneratorById("stick").CurrentLevel(), 1);
}

TEST_F(MainScreenTest, ARowSpawnedForAnUnownedGeneratorOwnsItAtLevelOne) {
  Start();
  Generator& pebble = screen->GeneratorById("pebble");
  ASSERT_EQ(pebble.CurrentLevel(), 0);
  // Making the row is not a passive display step: for a generator at level 0 it also raises the
  // level to 1 and unlocks the tab, so a caller must not use it just to preview a row.
  GeneratorEntry* row = UI().SpawnGenerator(pebble);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(pebble.CurrentLevel(), 1);
  EXPECT_EQ(UI().AllGenerators.at("pebble").Get(), row);
  EXPECT_EQ(row->GetSceneObject().Name, "Row_pebble");
  // Compares addresses, so the parent must be the very list object of the stone tab and not merely
  // one with the same name.
  EXPECT_EQ(&row->GetSceneObject().GetParent()->GetComponent<engine::RectTransform>()->GetSceneObject(),
            &Tab("stone").GeneratorRoot->GetSceneObject())
      << "the row goes into its own tab's list";
  EXPECT_TRUE(GameUI::IsUnlocked(Tab("stone")));
}

// The rows of a tab's list as the player sees them, top to bottom.
// A tab opened before any of its crafters is bought says what to make first, where its
// rows would be; the line goes with the first row.
TEST_F(MainScreenTest, AnOpenTabWithoutRowsNamesTheCrafterThatStartsIt) {
  Start(StoreWithLevels({{"stick", 1}}));
  screen->Frames(2);
  ASSERT_TRUE(GameUI::IsUnlocked(Tab("stone")));
  CraftingCanvas& stone = *Tab("stone").CraftingCanvas;
  ASSERT_TRUE(stone.EmptyHint);
  EXPECT_TRUE(stone.EmptyHint->GetSceneObject().ActiveSelf());
  // The hint names the first crafter of the tab in sheet order. That is the pebble at 500, even
  // though the gear costs only 40 and its sticks are already made.
  EXPECT_EQ(stone.EmptyHint->Text, "Nothing is made here yet.\n+ New crafter offers Pebble for <sprite name=vimble> 500 to start.");
  EXPECT_FALSE(Tab("wood").CraftingCanvas->EmptyHint->GetSceneObject().ActiveSelf()) << "a tab with rows says nothing";
  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/stone"));
  screen->Shot("empty-tab-hint", 540, 960);

  // Added to the starting 100 this gives 600, enough for the pebble's 500.
  screen->TheEconomy().Deposit("vimble", 500);
  ASSERT_TRUE(screen->TheGame().Purchase("pebble"));
  screen->Frames(1);
  EXPECT_FALSE(stone.EmptyHint->GetSceneObject().ActiveSelf());
}

// Walks the scene tree, so the result is the real order of the siblings from top to bottom, which
// AllGenerators does not show. Children already destroyed but not yet removed are skipped, as is
// anything in the list that is not a generator's row.
std::vector<std::string> ShownRows(GameUI::TabData& tab) {
  std::vector<std::string> names;
  engine::SceneObject& list = tab.GeneratorRoot->GetSceneObject();
  for (int index = 0; index < list.ChildCount(); ++index) {
    engine::SceneObject& child = list.GetChild(index);
    if (!child.IsDestroyed() && child.GetComponent<GeneratorEntry>()) names.push_back(child.Name);
  }
  return names;
}

// Every way of buying ends in the generator's own Upgrade, and the one signal of a generator
// that has become the player's makes its row: once, whoever bought it, and never again for
// the levels bought after.
TEST_F(MainScreenTest, EveryBuyerGetsTheRowFromTheOneSignalOfANewGenerator) {
  struct Case {
    const char* Buyer;
    std::function<void(ScreenHarness&)> Buy;
  };
  const Case cases[] = {
      {"the add-generator dialog",
       [](ScreenHarness& play) {
         ASSERT_TRUE(play.Press("Page_wood/AddGeneratorButton"));
         ASSERT_TRUE(play.Press("Offer_stick/BuyButton"));
       }},
      {"the N key and Enter, which press the dialog's buttons",
       [](ScreenHarness& play) {
         // The two keys need a frame between them: N has to open the dialog and give it the focus
         // before Enter can press the focused buy button.
         play.Engine().GetInput().QueueKeyDown(engine::Key::N);
         play.Frames(1);
         play.Engine().GetInput().QueueKeyDown(engine::Key::Return);
         play.Frames(1);
       }},
      {"the balance bot",
       [](ScreenHarness& play) {
         // The bot gets two frames to buy the stick and is switched off at once, so that it does
         // not go on spending during the checks.
         play.TheGame().Bot.Enabled = true;
         play.Frames(2);
         play.TheGame().Bot.Enabled = false;
       }},
      {"a purchase by id", [](ScreenHarness& play) { ASSERT_TRUE(play.TheGame().Purchase("stick")); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Buyer);
    Start();
    screen->Frames(2);
    std::vector<std::string> owned;
    // Connected only after start-up, so the list holds just the crafters gained from here on and
    // the expected result is the stick alone.
    engine::Connection heard =
        screen->TheGame().GeneratorOwned.Connect([&owned](Generator& bought) { owned.push_back(bought.Id()); });
    test.Buy(*screen);
    screen->Frames(1);
    EXPECT_EQ(owned, std::vector<std::string>{"stick"});
    EXPECT_EQ(ShownRows(Tab("wood")), (std::vector<std::string>{"Row_wood", "Row_stick"}));
    ASSERT_NE(UI().FindRow("stick"), nullptr);

    // Makes sure the next level can be paid whatever the buyer has left of the money.
    screen->TheEconomy().Deposit("vimble", 100);
    // The bot may have levelled the new crafter already in its two frames.
    const int level = screen->GeneratorById("stick").CurrentLevel();
    // The upgrade goes through the same generator but must not raise the signal again; otherwise a
    // second entry in the list and a second row would follow.
    ASSERT_TRUE(screen->Press("Row_stick/Card/UpgradeButton")) << "a level more, from the row";
    screen->Frames(1);
    EXPECT_EQ(screen->GeneratorById("stick").CurrentLevel(), level + 1);
    EXPECT_EQ(owned.size(), 1u) << "a further level makes no second row";
    EXPECT_EQ(ShownRows(Tab("wood")).size(), 2u);
  }
}

TEST_F(MainScreenTest, ARowBoughtDuringPlayTakesItsSheetPlaceAsAfterARestart) {
  // Bought against the sheet's order: gear (later in the sheet) before pebble.
  Start(StoreWithLevels({{"stick", 1}}));
  // With the starting 100 this pays for both crafters, 40 for the gear and 500 for the pebble.
  screen->TheEconomy().Deposit("vimble", 1000);
  screen->TheEconomy().Deposit("stick", 5);
  screen->Frames(2);
  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/stone"));
  for (const char* offer : {"Offer_gear/BuyButton", "Offer_pebble/BuyButton"}) {
    // Lets the dialog closed by the previous purchase fade out before the page's button is pressed
    // again.
    screen->Frames(30);
    ASSERT_TRUE(screen->Press("Page_stone/AddGeneratorButton"));
    ASSERT_TRUE(screen->Press(offer)) << offer;
  }
  screen->Frames(2);
  // Copies the names, because the second Start below destroys the rows themselves.
  const std::vector<std::string> duringPlay = ShownRows(Tab("stone"));
  EXPECT_EQ(duringPlay, (std::vector<std::string>{"Row_pebble", "Row_gear"}));

  Start(StoreWithLevels({{"stick", 1}, {"gear", 1}, {"pebble", 1}}));
  screen->Frames(2);
  EXPECT_EQ(ShownRows(Tab("stone")), duringPlay) << "a restart shows the order the player learned";
  EXPECT_EQ(ShownRows(Tab("wood")), (std::vector<std::string>{"Row_wood", "Row_stick"}));
}

// A prestige leaves only the starting crafters owned. The screen then shows what a restart
// would, not the old rows at "x0" under tabs that stay open.
TEST_F(MainScreenTest, APrestigeLeavesTheScreenARestartWouldShow) {
  Start(StoreWithLevels({{"wood", 5}, {"stick", 2}, {"pebble", 3}, {"gear", 1}}));
  screen->TheEconomy().Deposit("vimble", 5000);
  screen->TheEconomy().Deposit("wood", 700);
  // Two seconds for the money counter to climb past 5000. Without that the drop to 0 below could
  // pass merely because the counter had never risen.
  screen->Frames(120);
  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/stone"));
  screen->Frames(2);
  ASSERT_EQ(UnlockedTabs(UI()), (std::set<std::string>{"wood", "stone", "metal"}));
  ASSERT_GT(UI().CurrentVimbleLerp, 5000);

  // The checks up to the next Frames call run with no frame in between, so the prestige itself has
  // to clear the rows, lock the tabs, change the page and reset the counters before it returns.
  ASSERT_TRUE(screen->TheGame().Prestige->AttemptPurchasePrestige());
  EXPECT_EQ(UI().CurrentVimbleLerp, 0) << "the money counter shows the emptied balance without a glide";
  EXPECT_EQ(UI().FindRow("wood")->CurrentCountDisplay(), 0) << "and so does the stock";
  EXPECT_EQ(RowIds(UI()), (std::vector<std::string>{"wood"}));
  EXPECT_EQ(screen->TheGame().CountShownGeneratorRows(), 1);
  EXPECT_EQ(UnlockedTabs(UI()), (std::set<std::string>{"wood"}));
  ASSERT_TRUE(UI().CurrentTab);
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood") << "the stone page locked again and gave way";
  EXPECT_FALSE(Tab("stone").Canvas->IsEnabled());
  // The tree is read only after these frames, when the old rows have left their lists.
  screen->Frames(2);
  EXPECT_EQ(ShownRows(Tab("stone")), std::vector<std::string>{});
  EXPECT_EQ(ShownRows(Tab("wood")), (std::vector<std::string>{"Row_wood"}));
  GeneratorEntry* wood = UI().FindRow("wood");
  ASSERT_NE(wood, nullptr);
  // The prestige replaces the generator objects. A row still bound to the old one would show and
  // upgrade something that is no longer part of the game, so the address is compared and not just
  // the id.
  EXPECT_EQ(wood->BoundGenerator(), &screen->GeneratorById("wood")) << "the row shows the new generator";
  EXPECT_EQ(wood->NameText->Text, "Wood x1");

  // Bought again, a crafter gets one fresh row and opens its tab again.
  screen->TheEconomy().Deposit("vimble", 100);
  screen->Frames(30);
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  ASSERT_TRUE(screen->Press("Offer_stick/BuyButton"));
  screen->Frames(2);
  EXPECT_EQ(ShownRows(Tab("wood")), (std::vector<std::string>{"Row_wood", "Row_stick"}));
  EXPECT_EQ(UnlockedTabs(UI()), (std::set<std::string>{"wood", "stone"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(MainScreenTest, TabButtonsSwitchPagesOnlyOnceUnlocked) {
  Start();
  screen->Frames(2);
  EXPECT_FALSE(screen->Press("MainScreen/TabBar/Tabs/stone")) << "a locked tab ignores presses";
  EXPECT_FALSE(screen->Press("MainScreen/TabBar/Tabs/wood")) << "the shown tab's button takes no press";
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood");

  // Despite its name this call changes state: it unlocks the stone tab, which is why the press
  // below is accepted where the one above was refused. It does not switch to the page.
  UI().GetActiveCraftingTab("stone");
  screen->Frames(1);
  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/stone"));
  EXPECT_EQ(UI().CurrentTab, UI().Tabs.at("stone"));
  EXPECT_TRUE(Tab("stone").Canvas->IsEnabled());
  EXPECT_FALSE(Tab("wood").Canvas->IsEnabled());
  EXPECT_FALSE(Tab("stone").Button->Button->Interactable);
  EXPECT_TRUE(Tab("wood").Button->Button->Interactable);

  ASSERT_TRUE(screen->Press("MainScreen/TabBar/Tabs/wood"));
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood");
  // No tab has this name. The call logs one error and has to return before it touches the current
  // page, or the screen would be left without any.
  UI().SwitchToTab("attic");
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"There is no tab to switch to named attic"});
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood") << "an unknown name changes nothing";
  EXPECT_TRUE(Tab("wood").Canvas->IsEnabled());
  // Here the old and the new page are the same. A switch that turned the new page on and then the
  // old one off would leave nothing on the screen.
  UI().SwitchToTab("wood");
  EXPECT_TRUE(Tab("wood").Canvas->IsEnabled()) << "switching to the shown tab keeps it shown";
  EXPECT_FALSE(Tab("wood").Button->Button->Interactable);
}

// The taps follow one another without a wait, so each hint also has to replace the one still
// showing.
TEST_F(MainScreenTest, ATapOnALockedTabSaysForAWhileWhatOpensIt) {
  struct Case {
    const char* Tab;
    const char* Hint;
    const char* Why;
  };
  const Case cases[] = {
      {"stone", "Make a Stick to open Stone", "the stick's product names the stone tab"},
      {"metal", "Make a Gear to open Metal", "the gear's product names the metal tab"},
      {"workshop", "Keep crafting to open Workshop", "no product opens the workshop"},
  };
  Start();
  screen->Frames(2);
  Toast& hint = *UI().Hint;
  EXPECT_FALSE(hint.IsShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // The locked tab's own button takes no presses. The tap lands on the cover named Locked that
    // lies over it, and the cover shows the hint.
    screen->Tap(std::string("MainScreen/TabBar/Tabs/") + c.Tab + "/Locked");
    EXPECT_TRUE(hint.IsShown());
    EXPECT_EQ(hint.ShownText(), c.Hint);
    EXPECT_EQ(hint.Text->Text, c.Hint);
    EXPECT_EQ(UI().CurrentTab->Definition.Name, "wood") << "a locked tab is not opened";
  }
  // Turns the seconds into frames at sixty a second. The cast cuts off a fraction, and the two
  // extra frames make sure the fade has really ended.
  screen->Frames(static_cast<int>((Toast::ShownSeconds + Toast::FadeSeconds) * 60) + 2);
  EXPECT_FALSE(hint.IsShown()) << "the hint goes by itself";
  EXPECT_EQ(hint.Group->Alpha, 0);

  // Once open, the tab's own button takes the tap and the cover is gone.
  UI().GetActiveCraftingTab("stone");
  // The cover is switched off, not destroyed: FindButton still finds it, only inactive.
  screen->Frames(1);
  EXPECT_FALSE(screen->FindButton("MainScreen/TabBar/Tabs/stone/Locked")->GetSceneObject().ActiveInHierarchy());
  screen->Tap("MainScreen/TabBar/Tabs/stone");
  EXPECT_EQ(UI().CurrentTab->Definition.Name, "stone");
  EXPECT_FALSE(hint.IsShown());
}

TEST_F(MainScreenTest, AnEmptyDialogSaysWhatIsMissing) {
  struct Case {
    std::initializer_list<std::pair<const char*, int>> Levels;
    const char* Tab;
    // A std::string and not a literal, since the last case reads its text from the game's text
    // table and so stays right when that line is reworded.
    std::string Hint;
    const char* Why;
  };
  const Case cases[] = {
      {{{"pebble", 1}}, "stone", "Make Stick to find Gear", "the gear needs sticks and no stick crafter is owned"},
      {{{"stick", 1}}, "wood", "Every crafter of this tab is yours.", "nothing is left to buy"},
      {{}, "wood", game::TextOf(AddGeneratorModal::MoreToComeHintId), "a list with offers keeps the general line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    Start(StoreWithLevels(c.Levels));
    screen->Frames(2);
    // Opens the dialog directly for the named tab, so it does not matter whether that tab is
    // unlocked or shown.
    UI().AddGeneratorModal->ShowAddGeneratorModal(c.Tab);
    EXPECT_EQ(UI().AddGeneratorModal->Hint->Text, c.Hint);
    screen.reset();
  }
}

TEST_F(MainScreenTest, AGeneratorWhoseTabIsMissingGetsNoRowAndTheGameGoesOn) {
  // The ghost's tab, attic, does not exist. Start-up must log that once, skip the ghost's row and
  // carry on with the stick, not stop in the middle of the list.
  Start(StoreWithLevels({{"ghost", 1}, {"stick", 1}}));
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Unable to find tab for attic"});
  EXPECT_EQ(RowIds(UI()), (std::vector<std::string>{"wood", "stick"})) << "the rows after the ghost are still made";
  screen->Frames(3);
  EXPECT_FALSE(screen->TheGame().StartupFailed());

  capture.Clear();
  // The same failure outside start-up: the caller gets null and the generator is not recorded in
  // AllGenerators, so anyone who uses the returned row has to check it first.
  EXPECT_EQ(UI().SpawnGenerator(screen->GeneratorById("ghost")), nullptr);
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Unable to find tab for attic"});
  EXPECT_EQ(UI().AllGenerators.count("ghost"), 0u);
}

TEST_F(MainScreenTest, ABuyThatCannotGetARowStillClosesTheDialog) {
  auto store = StoreWithLevels({});
  Start(std::move(store));
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  AddGeneratorModal& dialog = *UI().AddGeneratorModal;
  ASSERT_EQ(dialog.Entries.size(), 1u);
  // Drops what was logged so far, so that the messages below come from the purchase alone.
  capture.Clear();
  // The ghost is offered by no tab; buying it through a row of the dialog is the path a
  // sheet with a misspelt tab would take.
  dialog.TryPurchase(screen->GeneratorById("ghost"), *dialog.Entries.front());
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Unable to find tab for attic"});
  EXPECT_EQ(screen->GeneratorById("ghost").CurrentLevel(), 1) << "the purchase itself went through";
  // The row handed over is really the stick's, so an empty list shows that the dialog removes the
  // row it was given, without looking one up by the generator's id.
  EXPECT_TRUE(dialog.Entries.empty());
  EXPECT_FALSE(dialog.Modal->IsOpen());
  screen->Frames(5);
  // Still one error after five frames: the missing row is not tried again on every frame.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// What a tab says about its next purchase: whether the page offers the add button, whether the
// marker on the page alerts, and whether the one on the tab bar does.
struct AlertState {
  bool ButtonShown;
  bool PageAlert;
  bool TabAlert;
};

// ActiveSelf reads the button's own switch, so the answer also holds for a page that is not on the
// screen.
AlertState AlertOf(GameUI::TabData& tab) {
  return {tab.CraftingCanvas->AddGeneratorButtonRoot->GetSceneObject().ActiveSelf(), tab.CraftingCanvas->IsAlerting(),
          tab.Button->IsAlerting()};
}

// Only the first unowned generator in sheet order counts. With 100 vimble the stone tab stays
// quiet, because the pebble at 500 decides and the cheaper gear is not looked at; with 600 the
// pebble can be paid and both markers alert. The page's marker works on the shown tab too, the tab
// bar's does not.
TEST_F(MainScreenTest, TheFirstUnboughtGeneratorOfATabDecidesItsAlert) {
  struct Case {
    std::vector<std::pair<const char*, int>> Levels;
    const char* Money;
    const char* TabName;
    AlertState Expected;
    const char* Why;
  };
  const Case cases[] = {
      {{}, "100", "wood", {true, true, false}, "the stick can be bought; the shown tab's button never alerts"},
      {{}, "19", "wood", {true, false, false}, "the stick's 20 cannot be paid"},
      {{}, "100", "stone", {true, false, false}, "the pebble comes first and costs 500, though the gear costs 40"},
      {{}, "600", "stone", {true, true, true}, "the pebble can be paid; a locked tab alerts too"},
      {{{"stick", 1}, {"vimble", 0}}, "100", "wood", {false, false, false}, "vimble is never offered"},
      {{}, "600", "metal", {false, false, false}, "a tab without generators"},
  };
  for (const Case& c : cases) {
    auto store = StoreWithLevels({});
    for (const auto& [id, level] : c.Levels) store->SetInt(Game::LevelKey(id), level);
    // The balance is stored as text and set before Start, so the alerts are worked out from it
    // with no deposit during play.
    store->SetString(Economy::AmountKey("vimble"), c.Money);
    Start(std::move(store));
    screen->Frames(2);
    AlertState state = AlertOf(Tab(c.TabName));
    EXPECT_EQ(state.ButtonShown, c.Expected.ButtonShown) << c.Why;
    EXPECT_EQ(state.PageAlert, c.Expected.PageAlert) << c.Why;
    EXPECT_EQ(state.TabAlert, c.Expected.TabAlert) << c.Why;
    screen.reset();
  }
}

TEST_F(MainScreenTest, WhileTheTutorialHoldsTheAddButtonsTheAlertsStillFollowTheMoney) {
  // A new player's game: the tutorial has the add-generator buttons until its third step.
  content = std::make_unique<SmallWorldContent>(testing::ScreenWorld(), testing::ScreenWorldIcons);
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetString(Economy::AmountKey("vimble"), "600");
  // Built by hand, because Start would mark the tutorial as past and the add buttons would never
  // be held back.
  screen = std::make_unique<ScreenHarness>(content->Path(), std::move(store));
  ASSERT_TRUE(screen->TheGame().TutorialManager->AuthorityOverAddGenButton);
  screen->Frames(2);
  for (const char* name : {"wood", "stone"}) {
    AlertState state = AlertOf(Tab(name));
    // The button stays hidden while the alert is still worked out: 600 pays both the stick's 20
    // and the pebble's 500. Hiding the one must not stop the other.
    EXPECT_FALSE(state.ButtonShown) << name;
    EXPECT_TRUE(state.PageAlert) << name << ": the stick and the pebble can be paid";
  }
  EXPECT_TRUE(AlertOf(Tab("stone")).TabAlert);

  // Releases the buttons by hand, without playing the tutorial's steps; one frame later the screen
  // shows them again.
  screen->TheGame().TutorialManager->AuthorityOverAddGenButton = false;
  screen->Frames(1);
  EXPECT_TRUE(AlertOf(Tab("stone")).ButtonShown) << "the screen decides again";
}

TEST_F(MainScreenTest, AlertsKeepTheirStateOnceATabHasNothingLeftToBuy) {
  Start();
  screen->Frames(2);
  // The alert has to be on beforehand, 100 against the stick's 20, or the last check would prove
  // nothing.
  ASSERT_TRUE(AlertOf(Tab("wood")).PageAlert);
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  ASSERT_TRUE(screen->Press("Offer_stick/BuyButton"));
  screen->Frames(2);
  AlertState state = AlertOf(Tab("wood"));
  EXPECT_FALSE(state.ButtonShown) << "every wood generator is owned";
  EXPECT_TRUE(state.PageAlert) << "the marker is left as it was";
}

TEST_F(MainScreenTest, AnAlertMarkerShowsOnlyWhileAlertingAndWigglesAfterItsWait) {
  Start();
  screen->Frames(1);
  CraftingCanvas& page = *Tab("wood").CraftingCanvas;
  engine::SceneObject& marker = *page.AlertIcon;
  ASSERT_TRUE(page.IsAlerting());
  EXPECT_TRUE(marker.ActiveSelf());
  // The resting place, taken before any movement. All later checks compare with it, as the punch
  // moves the icon up or down from here.
  const engine::Vector2 rest = page.AlertIconRect->AnchoredPosition();
  screen->Frames(12, 0.25);  // three seconds: still waiting
  EXPECT_EQ(page.AlertIconRect->AnchoredPosition().Y, rest.Y);
  screen->Frames(5, 0.25);  // past four seconds: the punch is under way
  EXPECT_NE(page.AlertIconRect->AnchoredPosition().Y, rest.Y);

  // Switched off in the middle of the punch, when the icon is away from its resting place. Besides
  // hiding the marker, the call gives the add button its normal pressed picture back.
  page.SetAlert(false);
  EXPECT_FALSE(marker.ActiveSelf());
  EXPECT_EQ(page.AddGeneratorButton->PressedSprite, page.NormalDownButton);
  // Alerting again starts the cycle anew from the resting place. If the interrupted offset were
  // kept, the marker would sit askew and each restart could shift it further.
  page.SetAlert(true);
  EXPECT_TRUE(marker.ActiveSelf());
  EXPECT_EQ(page.AddGeneratorButton->PressedSprite, page.AlertDownButton);
  EXPECT_EQ(page.AlertIconRect->AnchoredPosition().Y, rest.Y) << "a restart begins with the full wait";
}

// Two values are not shares: 0 means a single level, and NextStageRatio stands for the climb to
// the next stage. The others are floats that are not exact, 0.1f being slightly more than a tenth,
// so the caption has to round to 10% and still keep the half in 2.5%.
TEST(GameUICaption, NamesTheShareOfTheBalanceOrOneLevel) {
  struct Case {
    float Multiplier;
    const char* Caption;
  };
  const Case cases[] = {{0, "Upgrade x1"},     {0.1f, "Upgrade 10%"},  {0.25f, "Upgrade 25%"},
                        {1, "Upgrade 100%"},   {0.025f, "Upgrade 2.5%"}, {0.5f, "Upgrade 50%"},
                        {Generator::NextStageRatio, "Next stage"}};
  for (const Case& c : cases) EXPECT_EQ(GameUI::UpgradeMultiplierCaption(c.Multiplier), c.Caption) << c.Multiplier;
}

TEST_F(MainScreenTest, TheMultiplierButtonCyclesThroughEveryEntryAndBackToTheFirst) {
  Start();
  ASSERT_GE(UI().UpgradeMultipliers.size(), 2u);
  EXPECT_EQ(UI().CurrentUpgradeMultiplierIndex(), 0);
  EXPECT_EQ(UI().UpgradeMultiplierText->Text, "Upgrade x1");
  const int count = static_cast<int>(UI().UpgradeMultipliers.size());
  for (int press = 1; press <= count; ++press) {
    ASSERT_TRUE(screen->Press("MainScreen/TopBar/MultiplierButton"));
    // The last press wraps round: with four entries the presses 1, 2, 3, 4 lead to the indices 1,
    // 2, 3, 0.
    const int index = press % count;
    const GameUI::UpgradeMultiplier& entry = UI().UpgradeMultipliers[static_cast<std::size_t>(index)];
    EXPECT_EQ(UI().CurrentUpgradeMultiplierIndex(), index);
    EXPECT_EQ(UI().CurrentUpgradeMultiplier(), entry.Multiplier);
    EXPECT_EQ(UI().UpgradeMultiplierText->Text, GameUI::UpgradeMultiplierCaption(entry.Multiplier));
    engine::Button& button = *UI().UpgradeMultiplierButton;
    EXPECT_EQ(button.PressedSprite, entry.ButtonDownSprite);
    EXPECT_EQ(button.HighlightedSprite, entry.ButtonUpSprite);
    // Setting the button's state sprites does not by itself change what is drawn now, so the
    // picture on the target image is checked as well. The cast relies on that target being an
    // Image.
    EXPECT_EQ(dynamic_cast<engine::Image*>(button.ResolvedTarget())->Sprite, entry.ButtonUpSprite);
  }

  // Valid indices end at count - 1. The call logs an error and leaves the choice at 0, where the
  // full round of presses ended.
  UI().SetUpgradeMultiplier(count);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "an index past the end is refused";
  EXPECT_EQ(UI().CurrentUpgradeMultiplierIndex(), 0);
}

TEST(GameUIMultiplier, TheChoiceSurvivesARestartAndADamagedOneCountsAsOneLevel) {
  LogCapture capture;
  SmallWorldContent content;
  // Declared outside the block, so that the saved values outlive the first screen.
  std::unique_ptr<engine::PreferenceStore> kept;
  {
    ScreenHarness screen(content.Path(), testing::StoreWithLevels({{"wood", 3}}));
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/MultiplierButton"));
    // A copy, because the store itself goes when the screen of this block is destroyed.
    kept = testing::CopyOf(screen.Game().Store());
  }
  ScreenHarness again(content.Path(), std::move(kept));
  EXPECT_EQ(again.UI().UpgradeMultiplierText->Text, "Next stage");
  again.Frames(1);
  // Searching with rfind from position 0 tests for a prefix: the price that follows is left open.
  // The number comes from 10 - 3 = 7 levels.
  EXPECT_EQ(again.UI().FindRow("wood")->UpgradeCost->Text.rfind("Upgrade x7 ", 0), 0u)
      << "from level 3 to the stage at 10: " << again.UI().FindRow("wood")->UpgradeCost->Text;
  // Counted before the loop, whose damaged values do cause warnings.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

  // Three kinds of damage: a plausible share that is no entry of the list, a negative number, and
  // NaN, which equals nothing, not even itself, so a search by comparison never finds it.
  for (const float damaged : {0.33f, -7.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(damaged);
    auto store = testing::StoreWithLevels({{"wood", 3}});
    store->SetFloat(PlayerSettings::UpgradeMultiplierKey, damaged);
    // A capture of its own for each round, made before the screen because the warning comes during
    // start-up.
    LogCapture warned;
    ScreenHarness screen(content.Path(), std::move(store));
    EXPECT_EQ(screen.UI().CurrentUpgradeMultiplierIndex(), 0);
    EXPECT_EQ(warned.Count(LogLevel::Warning), 1);
  }
}

TEST_F(MainScreenTest, TheMoneyCounterGlidesTowardsTheBalance) {
  Start();
  screen->Frames(1);
  // The counter starts at the balance itself and does not climb from 0.
  ASSERT_EQ(UI().CurrentVimbleLerp, 100);
  screen->TheEconomy().Deposit("vimble", 60);
  screen->Frames(1, 1.0 / 60);
  // Repeats the step in float and only then widens it, so that it rounds as the counter does and
  // the strict comparison below can hold. A share of 0.1, for example, would move the counter from
  // 100 to 100 + 60 * 0.1 = 106.
  const double share = static_cast<double>(std::clamp(UI().VimbleLerpSpeed * static_cast<float>(1.0 / 60), 0.0f, 1.0f));
  EXPECT_DOUBLE_EQ(UI().CurrentVimbleLerp, 100 + 60 * share);
  EXPECT_EQ(UI().VimblesText->Text, CurrencyText::MakeCurrencyString("vimble", UI().CurrentVimbleLerp));
  // Long enough for speed times time to reach 1, which needs a VimbleLerpSpeed of at least about
  // 3.34. The share is capped at 1, so the counter lands on 160 and does not overshoot.
  screen->Frames(1, 0.3);
  EXPECT_EQ(UI().CurrentVimbleLerp, 160) << "a share of one or more jumps to the balance";
  EXPECT_EQ(UI().VimblesText->Text, "<sprite name=vimble> 160");
}

}  // namespace
}  // namespace game
