// The add-generator dialog, driven through the real scene: what it lists for a tab, its
// rows, buying with and without the money, the new row's slide-in and closing it.

#include "game/ui/AddGeneratorModal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Prestige.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"
#include "game/ui/UIParent.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ScreenHarness;
using testing::SmallWorldContent;
using testing::StoreWithLevels;

class AddGeneratorDialogTest : public ::testing::Test {
 protected:
  // Builds the content first, because the harness loads it by path, then runs one frame so the
  // screen has settled. The ASSERT ends only this helper: after a failed start-up the test body
  // still goes on. The default store is a game past the tutorial, while a plain empty
  // MemoryPreferenceStore makes a new player.
  void Start(std::unique_ptr<engine::MemoryPreferenceStore> store = StoreWithLevels({})) {
    content = std::make_unique<SmallWorldContent>(testing::ScreenWorld(), testing::ScreenWorldIcons);
    screen = std::make_unique<ScreenHarness>(content->Path(), std::move(store));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    screen->Frames(1);
  }
  AddGeneratorModal& Dialog() { return *screen->UI().AddGeneratorModal; }
  // Reads the dialog's own list in order. A reference whose row has been destroyed tests as false
  // and appears as "(destroyed)", so a stale entry fails the comparison instead of crashing the
  // test.
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const auto& entry : Dialog().Entries) ids.push_back(entry ? entry->Generator->Id() : "(destroyed)");
    return ids;
  }
  // Counts scene objects under the list's parent, not Entries, so it also catches a row the dialog
  // has forgotten but that still exists on screen.
  int RowObjects() { return Dialog().EntryParent->GetSceneObject().ChildCount(); }

  // Declared first and so destroyed last: the capture hears everything from start-up to teardown.
  // The screen comes after the content for the same reason and is gone before the files it was
  // loaded from.
  LogCapture capture;
  std::unique_ptr<SmallWorldContent> content;
  std::unique_ptr<ScreenHarness> screen;
};

// A generator is offered when it belongs to the tab, is not owned and has all its inputs made by
// an owned one. The gear needs sticks, so it joins the pebble only in the case that stores the
// stick at level 1.
TEST_F(AddGeneratorDialogTest, ListsTheTabsUnboughtGeneratorsWhoseInputsAreMade) {
  struct Case {
    std::vector<std::pair<const char*, int>> Levels;
    const char* TabName;
    std::vector<std::string> Listed;
    const char* Why;
  };
  const Case cases[] = {
      {{}, "wood", {"stick"}, "wood and vimble are owned; the stick's wood is made"},
      {{}, "stone", {"pebble"}, "the gear's sticks are made by nobody yet"},
      {{{"stick", 1}}, "stone", {"pebble", "gear"}, "with sticks made the gear is offered too, in sheet order"},
      {{{"stick", 1}}, "wood", {}, "everything of the tab is owned: the dialog opens empty"},
      {{}, "metal", {}, "a tab without generators"},
  };
  for (const Case& c : cases) {
    auto store = StoreWithLevels({});
    for (const auto& [id, level] : c.Levels) store->SetInt(Game::LevelKey(id), level);
    Start(std::move(store));
    Dialog().ShowAddGeneratorModal(c.TabName);
    EXPECT_EQ(Listed(), c.Listed) << c.Why;
    EXPECT_TRUE(Dialog().Modal->IsOpen()) << c.Why;
    // The old screen must go before the next Start replaces its content.
    screen.reset();
  }
}

TEST_F(AddGeneratorDialogTest, GeneratorsHiddenInTheTutorialWaitForItsEnd) {
  // A new player: the tutorial runs, and the pebble is one of the generators it holds back.
  Start(std::make_unique<engine::MemoryPreferenceStore>());
  TutorialManager& tutorial = *screen->TheGame().TutorialManager;
  ASSERT_FALSE(tutorial.DoneTutorial);
  Dialog().ShowAddGeneratorModal("stone");
  // The list is empty although nothing else stands in the pebble's way: the last lines of this
  // test get it offered by changing the flag alone.
  EXPECT_EQ(Listed(), std::vector<std::string>{});
  Dialog().ShowAddGeneratorModal("wood");
  EXPECT_EQ(Listed(), std::vector<std::string>{"stick"}) << "the stick is not held back";

  // Only the flag changes, with no restart, so the filter has to be worked out afresh at each
  // opening.
  tutorial.DoneTutorial = true;
  Dialog().ShowAddGeneratorModal("stone");
  EXPECT_EQ(Listed(), std::vector<std::string>{"pebble"});
}

// After a prestige the dialog offers what the player can make whatever the tutorial says,
// and the tutorial is finished for good: a new start never shows the lesson again.
TEST_F(AddGeneratorDialogTest, APrestigeKeepsTheTutorialFinishedAndHidesNothingAgain) {
  Start(std::make_unique<engine::MemoryPreferenceStore>());
  TutorialManager& tutorial = *screen->TheGame().TutorialManager;
  ASSERT_FALSE(tutorial.DoneTutorial);
  // The attempt succeeds straight from a new game, so no progress has to be set up first.
  ASSERT_TRUE(screen->TheGame().Prestige->AttemptPurchasePrestige());
  Dialog().ShowAddGeneratorModal("stone");
  EXPECT_EQ(Listed(), std::vector<std::string>{"pebble"}) << "the tutorial's state no longer holds it back";

  // Clears the flag by hand to imitate a game that believes the lesson is still due.
  // TryStartTutorial must refuse, set the flag again and leave the finished key in the
  // preferences, which is what a later start can read.
  tutorial.DoneTutorial = false;
  EXPECT_FALSE(tutorial.TryStartTutorial()) << "after a prestige the lesson does not start again";
  EXPECT_TRUE(tutorial.DoneTutorial);
  EXPECT_TRUE(engine::Engine::Current().GetPreferences().HasKey(TutorialManager::FinishedTutorialKey));
}

TEST_F(AddGeneratorDialogTest, ARowShowsTheProductItsInputsAndThePriceOfTheFirstLevel) {
  Start();
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  ASSERT_EQ(Listed(), std::vector<std::string>{"stick"});
  AddGeneratorEntry& entry = *Dialog().Entries.front();
  EXPECT_EQ(entry.GetSceneObject().Name, "Offer_stick");
  EXPECT_EQ(entry.NameText->Text, "Stick");
  // The comparison is exact, including the space after the amount.
  EXPECT_EQ(entry.CostText->Text, "Buy <sprite name=vimble> 20 ");
  EXPECT_EQ(entry.CraftingOutput.Icon->Sprite, screen->GeneratorById("stick").Icon());
  // A row has three fixed input slots. The stick uses one, 3 wood, and the spare slots are
  // switched off, not removed.
  ASSERT_EQ(entry.CraftingInputs.size(), 3u);
  EXPECT_TRUE(entry.CraftingInputs[0].Root->ActiveSelf());
  EXPECT_EQ(entry.CraftingInputs[0].Count->Text, "3");
  EXPECT_EQ(entry.CraftingInputs[0].Icon->Sprite, screen->TheGame().Configs->Currencies.at("wood")->Icon);
  EXPECT_FALSE(entry.CraftingInputs[1].Root->ActiveSelf());
  EXPECT_FALSE(entry.CraftingInputs[2].Root->ActiveSelf());
}

TEST_F(AddGeneratorDialogTest, OpeningAgainReplacesTheRows) {
  Start();
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  // A Ref turns false once its target is destroyed, so it can still be asked after the rebuild,
  // when a plain pointer would dangle.
  engine::Ref<AddGeneratorEntry> first = Dialog().Entries.front();
  Dialog().ShowAddGeneratorModal("wood");
  EXPECT_EQ(Listed(), std::vector<std::string>{"stick"});
  EXPECT_FALSE(first) << "the first set is gone";
  // The frame lets the destroyed row leave the parent before its children are counted.
  screen->Frames(1);
  EXPECT_EQ(RowObjects(), 1);
}

TEST_F(AddGeneratorDialogTest, BuyingWithTooLittleMoneyChangesNothing) {
  Start();
  // The game starts with 100 vimble, so 15 are left against a price of 20.
  screen->TheEconomy().Withdraw("vimble", 85);
  ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
  screen->Frames(1);
  AddGeneratorEntry& entry = *Dialog().Entries.front();
  EXPECT_FALSE(entry.Button->Interactable) << "15 does not pay 20";
  EXPECT_FALSE(screen->Press("Offer_stick/BuyButton"));
  // Calls the purchase directly, past the disabled button: TryPurchase has to check the money
  // itself and leave level, balance, rows and dialog as they were.
  Dialog().TryPurchase(screen->GeneratorById("stick"), entry);
  EXPECT_EQ(screen->GeneratorById("stick").CurrentLevel(), 0);
  EXPECT_EQ(screen->TheEconomy().Get("vimble"), 15);
  EXPECT_TRUE(Dialog().Modal->IsOpen());
  EXPECT_EQ(Listed(), std::vector<std::string>{"stick"});

  // 15 + 5 = 20, exactly the price, which must be enough.
  screen->TheEconomy().Deposit("vimble", 5);
  screen->Frames(1);
  EXPECT_TRUE(entry.Button->Interactable) << "the buy button follows the balance while the dialog is open";
}

TEST_F(AddGeneratorDialogTest, BuyingMakesTheRowWhichSlidesInAfterAWait) {
  // Owning the stick makes the gear's input, so the stone tab has two offers and one of them
  // remains after the purchase.
  Start(StoreWithLevels({{"stick", 1}}));
  screen->UI().SwitchToTab("stone");
  ASSERT_TRUE(screen->Press("Page_stone/AddGeneratorButton"));
  ASSERT_EQ(Listed(), (std::vector<std::string>{"pebble", "gear"}));

  ASSERT_TRUE(screen->Press("Offer_gear/BuyButton"));
  Generator& gear = screen->GeneratorById("gear");
  EXPECT_EQ(gear.CurrentLevel(), 1);
  // 100 at the start less the gear's 40.
  EXPECT_EQ(screen->TheEconomy().Get("vimble"), 60);
  ASSERT_EQ(screen->UI().AllGenerators.count("gear"), 1u);
  EXPECT_EQ(Listed(), std::vector<std::string>{"pebble"}) << "the other rows stay until the dialog is rebuilt";
  EXPECT_FALSE(Dialog().Modal->IsOpen());
  EXPECT_FALSE(Dialog().CanvasGroup->BlocksRaycasts) << "the closed dialog lets presses through at once";

  GeneratorEntry& row = *screen->UI().AllGenerators.at("gear");
  engine::SceneObject& card = *row.GetComponent<UIParent>()->Get<engine::SceneObject>("root");
  EXPECT_NEAR(card.Position().X, -10, 1e-4) << "at the press";
  // Steps of 0.125 add up without rounding, so the times are exact: two frames reach 0.25 s, where
  // the wait ends, and two more reach 0.5 s, where the slide ends.
  screen->Frames(2, 0.125);
  EXPECT_NEAR(card.Position().X, -10, 1e-4) << "still waiting at 0.25 s";
  screen->Frames(1, 0.125);
  EXPECT_GT(card.Position().X, -10) << "on its way at 0.375 s";
  EXPECT_LT(card.Position().X, 0);
  screen->Frames(1, 0.125);
  EXPECT_NEAR(card.Position().X, 0, 1e-4) << "home at 0.5 s";
  // A later layout pass could move the card again, so its place is checked once more.
  screen->Frames(10);
  EXPECT_NEAR(card.Position().X, 0, 1e-4) << "and it stays there through the layout";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(AddGeneratorDialogTest, TheCloseButtonAndATapBesideThePanelCloseTheDialog) {
  Start();
  // The second round also shows that a dialog closed once can be opened again.
  for (const char* closer : {"AddGeneratorDialog/Panel/CloseButton", "AddGeneratorDialog/Backdrop"}) {
    ASSERT_TRUE(screen->Press("Page_wood/AddGeneratorButton"));
    screen->Frames(20);
    ASSERT_TRUE(Dialog().Modal->IsOpen());
    ASSERT_TRUE(screen->Press(closer)) << closer;
    EXPECT_FALSE(Dialog().Modal->IsOpen()) << closer;
    // IsOpen turns false at the press, but the fade needs these frames to bring Alpha down to 0.
    screen->Frames(20);
    EXPECT_EQ(Dialog().CanvasGroup->Alpha, 0) << closer;
    EXPECT_EQ(Listed(), std::vector<std::string>{"stick"}) << "closing keeps the rows";
  }
}

}  // namespace
}  // namespace game
