// The first-run tutorial on the real game and main screen: every step's exact condition,
// what it hides and where its pointer sits, the stored "FinishedTutorial", a restart in the
// middle, and a content that lacks what the tutorial needs.

#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPointerReceiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scene/ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"

namespace game::testing {
namespace {

using engine::RectTransform;

// The small world with one more wood-tab generator that the tutorial holds back.
Sheets TutorialWorld(bool stickHiddenInTutorial = false) {
  // Works on a copy, so a test may edit the returned sheets further before it builds a content
  // from them.
  Sheets sheets = SmallWorld();
  sheets.Currencies += "plank,Plank,10,,0\n";
  // The closing true is the column that holds a generator back during the lesson. The row also
  // sells into vimble on the wood tab, so plank shows up in the same dialog as stick once the
  // lesson is over.
  sheets.Generators += "plank,1,4,plank:1,wood:3,,,vimble:30,,,1.15,,wood,false,false,true\n";
  // Turns the last column of the stick row from false to true, which leaves the lesson's own
  // fourth step without an offer to point at.
  if (stickHiddenInTutorial) {
    const std::string visible = "vimble:200,wood,false,false,false";
    // The search text must match the small world's stick row exactly. If that row changes, find
    // returns npos and replace throws std::out_of_range, so the test stops instead of running on
    // an unchanged world.
    sheets.Generators.replace(sheets.Generators.find(visible), visible.size(), "vimble:200,wood,false,false,true");
  }
  return sheets;
}

// Handed to SmallWorldContent together with the sheets. The list has to name plank as well, which
// TutorialWorld adds.
const std::vector<std::string> Icons = {"wood", "stick", "vimble", "plank"};

// Reads the tutorial's visible state off the screen.
class TutorialView {
 public:
  // Keeps a reference, so the harness must outlive the view. Nothing is cached: every accessor
  // looks its object up again, which matters for dialog rows that are destroyed and rebuilt.
  explicit TutorialView(ScreenHarness& screen) : screen(screen) {}

  TutorialManager& Tutorial() { return *screen.TheGame().TutorialManager; }
  // at() throws if wood has no row, so a broken screen ends the test here instead of passing a
  // null row on.
  GeneratorEntry& WoodRow() { return *screen.UI().AllGenerators.at("wood"); }
  RectTransform& Upgrade() { return *WoodRow().UpgradeButtonRoot; }
  RectTransform& Sell() { return *WoodRow().SellButtonRoot; }
  RectTransform& AddGenerator() { return *screen.UI().Tabs.at("wood")->CraftingCanvas->AddGeneratorButtonRoot; }
  bool DialogOpen() { return screen.UI().AddGeneratorModal->Modal->IsOpen(); }
  // Finds the buy button of the stick row in the dialog's current list, or null when there is
  // none. An entry can be a reference to a destroyed row, hence the test of the entry before its
  // generator is read.
  RectTransform* StickOffer() {
    for (const auto& entry : screen.UI().AddGeneratorModal->Entries) {
      if (entry && entry->Generator && entry->Generator->Id() == "stick") return entry->ButtonRoot.Get();
    }
    return nullptr;
  }
  // Answers for the list as it was last built. Closing the dialog keeps its rows, so a test must
  // open it again before it asks what is offered now.
  bool Offers(const std::string& id) {
    for (const auto& entry : screen.UI().AddGeneratorModal->Entries) {
      if (entry && entry->Generator && entry->Generator->Id() == id) return true;
    }
    return false;
  }

  // Which of the tutorial's buttons holds the one live pointer: "upgrade", "sell", "add",
  // "buy", "none", or "several" when more than one pointer is alive.
  std::string PointedAt() {
    std::string found = "none";
    int live = 0;
    for (const TutorialManager::PointerEntry& entry : Tutorial().PointerMap) {
      if (!entry.Pointer) continue;
      ++live;
      const RectTransform* target = entry.Target.Get();
      // The hand sits on the button, or on the spot the button's receiver names.
      const engine::SceneObject* expectedParent = target ? &target->GetSceneObject() : nullptr;
      if (auto* receiver = target ? target->GetComponent<TutorialPointerReceiver>() : nullptr) {
        expectedParent = &receiver->PointerTarget()->GetSceneObject();
      }
      // A button of the main screen has its hand on the layer over the screen, at the button,
      // so that no later control of the screen covers it; a dialog's keeps it under the button.
      if (entry.OnLayer) {
        EXPECT_EQ(entry.Pointer->GetParent(), &Tutorial().PointerLayer->GetSceneObject());
        EXPECT_LT(engine::Canvas::Of(*expectedParent)->SortOrder, engine::Canvas::Of(*entry.Pointer)->SortOrder);
      } else {
        EXPECT_EQ(entry.Pointer->GetParent(), expectedParent);
      }
      const engine::SceneObject* words = entry.Pointer->Find("Words/Text");
      EXPECT_TRUE(words && !words->GetComponent<engine::Label>()->Text.empty()) << "every step has its words";
      if (target == &Upgrade()) found = "upgrade";
      else if (target == &Sell()) found = "sell";
      else if (target == &AddGenerator()) found = "add";
      else if (target != nullptr && target == StickOffer()) found = "buy";
      else found = "unknown";
    }
    return live > 1 ? "several" : found;
  }
  bool SellShown() { return Sell().GetSceneObject().ActiveSelf(); }
  bool AddGeneratorShown() { return AddGenerator().GetSceneObject().ActiveSelf(); }

 private:
  ScreenHarness& screen;
};

// GoogleTest builds a new fixture for each test, so log lines and content are not carried from one
// test to the next.
class TutorialManagerTest : public ::testing::Test {
 protected:
  // Declared before the content, so it is constructed first and is already listening while the
  // content is built.
  engine::LogCapture capture;
  SmallWorldContent content{TutorialWorld(), Icons};
};

// Plays the whole lesson in one game. Each numeric condition is tried just below its limit and
// then at it: wood level 5 and then 6, vimble 19.99 and then 20. Between changes a few frames run,
// to show that time alone moves nothing forward.
TEST_F(TutorialManagerTest, EveryStepWaitsForItsExactCondition) {
  ScreenHarness screen(content.Path());
  // An assertion and not an expectation, because everything below dereferences objects that a
  // failed start-up may not have made.
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  TutorialView view(screen);
  Economy& economy = screen.TheEconomy();

  // Step 1, set up during start-up: only the wood upgrade is part of the lesson.
  EXPECT_EQ(view.PointedAt(), "upgrade");
  EXPECT_FALSE(view.Tutorial().DoneTutorial);
  // While this is true the main screen keeps its hands off the add-generator button and the
  // tutorial decides whether it shows.
  EXPECT_TRUE(view.Tutorial().AuthorityOverAddGenButton);
  // Gives the main screen several updates in which it could wrongly show the button again.
  screen.Frames(3);
  EXPECT_FALSE(view.SellShown());
  EXPECT_FALSE(view.AddGeneratorShown()) << "the main screen leaves the button to the tutorial";
  // Press reports false when the button can't be pressed, so hiding is tested as a player would
  // meet it and not just as a flag.
  EXPECT_FALSE(screen.Press("Row_wood/Card/SellButton"));

  // Sets the level directly, without paying, so the balance stays out of this step.
  screen.GeneratorById("wood").SetCurrentLevel(5);
  screen.Frames(3);
  EXPECT_EQ(view.PointedAt(), "upgrade") << "level 5 is not enough";
  screen.GeneratorById("wood").SetCurrentLevel(6);
  // A single frame is enough: the tutorial tests its condition on every update, and the old
  // pointer has to be gone in that same frame or PointedAt would say "several".
  screen.Frames(1);

  // Step 2: sell the wood.
  EXPECT_EQ(view.PointedAt(), "sell");
  screen.Frames(3);
  EXPECT_TRUE(view.SellShown());
  EXPECT_FALSE(view.AddGeneratorShown());
  // The tutorial gives this up one step later, when the button itself becomes the goal.
  EXPECT_TRUE(view.Tutorial().AuthorityOverAddGenButton);

  // Written straight into the account, so the amount is exact and no sale has to be played.
  economy.Account["vimble"] = 19.99;
  screen.Frames(3);
  EXPECT_EQ(view.PointedAt(), "sell") << "19.99 is not 20";
  economy.Account["vimble"] = 20;
  screen.Frames(1);

  // Step 3: open the dialog; the main screen decides about its button again.
  EXPECT_EQ(view.PointedAt(), "add");
  EXPECT_FALSE(view.Tutorial().AuthorityOverAddGenButton);
  // The authority went back in the frame before, and the main screen needs an update of its own to
  // show the button.
  screen.Frames(3);
  EXPECT_TRUE(view.AddGeneratorShown());
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  ASSERT_TRUE(view.DialogOpen());
  EXPECT_TRUE(view.Offers("stick"));
  // Plank sells into vimble and its wood is already made, so the lesson is the reason it is
  // missing.
  EXPECT_FALSE(view.Offers("plank")) << "held back while the tutorial runs";
  screen.Frames(1);

  // Step 4: buy the stick generator.
  EXPECT_EQ(view.PointedAt(), "buy");
  // Still unset with one purchase to go. Leaving the game here would start the lesson over.
  EXPECT_FALSE(screen.Engine().GetPreferences().HasKey(TutorialManager::FinishedTutorialKey));
  screen.Frames(2);
  // A failed press prints the captured warnings, which may say why the button could not be
  // reached.
  ASSERT_TRUE(screen.Press("Offer_stick/BuyButton")) << ::testing::PrintToString(capture.Messages(engine::LogLevel::Warning));
  ASSERT_TRUE(screen.GeneratorById("stick").PlayerOwns);
  screen.Frames(1);

  // Done.
  EXPECT_EQ(view.PointedAt(), "none");
  EXPECT_TRUE(view.Tutorial().DoneTutorial);
  // The fallback of -1 keeps a missing key apart from a stored 0.
  EXPECT_EQ(screen.Engine().GetPreferences().GetInt(TutorialManager::FinishedTutorialKey, -1), 1);
  // One entry for each step. Hiding keeps the entry, so the map ends up as a record of what was
  // pointed at.
  ASSERT_EQ(view.Tutorial().PointerMap.size(), 4u);
  // Three targets for four entries: the stick row is destroyed by the purchase, so there is no
  // rectangle left to compare the last one with.
  const RectTransform* targets[] = {&view.Upgrade(), &view.Sell(), &view.AddGenerator()};
  for (int i = 0; i < 4; ++i) {
    const TutorialManager::PointerEntry& entry = view.Tutorial().PointerMap[static_cast<size_t>(i)];
    // The dialog's entries go with the purchase, so the fourth rectangle may be gone too.
    if (i < 3) {
      EXPECT_EQ(entry.Target, targets[i]) << "in the order they were pointed at";
    }
    EXPECT_FALSE(entry.Pointer) << "every entry refers to a destroyed pointer";
  }
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(capture.Messages(engine::LogLevel::Error));

  // Now the dialog offers what the tutorial held back.
  screen.Frames(30);
  // The list is built when the dialog opens, so the held-back generator can't appear until this
  // press.
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  EXPECT_TRUE(view.Offers("plank"));
}

// Checks that one pass can carry the tutorial over several steps, so a returning player doesn't
// see pointers for things already done.
TEST_F(TutorialManagerTest, ConditionsThatAlreadyHoldPassAtTheirFirstTest) {
  // Saved in the middle of the lesson: wood is at level 6 and the money is there. The key is
  // stored only at the end, so the next start runs the tutorial again and passes both steps
  // at once, in the start-up itself.
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  // Exactly the level that ends step 1.
  store->SetInt(Game::LevelKey("wood"), 6);
  // Amounts are stored as text. 25 is above the 20 that step 2 asks for, so this step holds as
  // well.
  store->SetString(Economy::AmountKey("vimble"), "25");
  ScreenHarness screen(content.Path(), std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  TutorialView view(screen);
  ASSERT_EQ(screen.GeneratorById("wood").CurrentLevel(), 6);
  // No frame has been run yet, so the two steps must have been passed during start-up.
  EXPECT_EQ(view.PointedAt(), "add");
  EXPECT_TRUE(view.SellShown());
  EXPECT_FALSE(view.Tutorial().AuthorityOverAddGenButton);
  // Upgrade, sell and add have one entry each; the buy step has not been reached, so it has none.
  EXPECT_EQ(view.Tutorial().PointerMap.size(), 3u) << "the first two pointers were shown and hidden";
}

// What counts is that the key exists, not what it holds. Reading the value as a flag would give
// the lesson back to a player whose store has 0 or a text there.
TEST_F(TutorialManagerTest, AStoredKeySkipsTheTutorialWhateverItsValue) {
  struct Case {
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*Store)(engine::PreferenceStore&);
    const char* Why;
  };
  const Case cases[] = {
      {[](engine::PreferenceStore& s) { s.SetInt(TutorialManager::FinishedTutorialKey, 1); }, "the value it writes"},
      {[](engine::PreferenceStore& s) { s.SetInt(TutorialManager::FinishedTutorialKey, 0); }, "0 counts too"},
      {[](engine::PreferenceStore& s) { s.SetString(TutorialManager::FinishedTutorialKey, "no"); }, "so does a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // A new store and a new game for each value, so a key from the case before can't make the next
    // one pass.
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    c.Store(*store);
    ScreenHarness screen(content.Path(), std::move(store));
    TutorialView view(screen);
    EXPECT_TRUE(view.Tutorial().DoneTutorial);
    EXPECT_FALSE(view.Tutorial().AuthorityOverAddGenButton);
    EXPECT_TRUE(view.Tutorial().PointerMap.empty());
    // Returns false for "no lesson started". Calling it again must leave the finished state as it
    // is.
    EXPECT_FALSE(view.Tutorial().TryStartTutorial()) << "a second call finds the key too";
    // The main screen sets its buttons during updates, so their visibility is checked after some
    // frames and not straight after start-up.
    screen.Frames(2);
    EXPECT_TRUE(view.SellShown());
    EXPECT_TRUE(view.AddGeneratorShown()) << "the main screen shows it: stick can still be bought";
    ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
    EXPECT_TRUE(view.Offers("plank"));
  }
}

// Starts three games on one database file: the first leaves during step 2, the second finishes the
// lesson, and the third must not show it.
TEST_F(TutorialManagerTest, LeavingMidwayStartsAgainAndOnlyTheEndStoresTheKey) {
  // Declared before the games, so it is destroyed after them and the file isn't removed under an
  // open store.
  TemporaryFolder folder;
  auto start = [&] {
    // Opens the same file each time. Memory stores would not do here, because nothing would
    // survive from one game to the next.
    auto opened = engine::SqlitePreferenceStore::Open(folder.Path() / "preferences.db");
    EXPECT_TRUE(opened.Store) << opened.Error;
    return std::make_unique<ScreenHarness>(content.Path(), std::move(opened.Store));
  };

  auto first = start();
  first->GeneratorById("wood").SetCurrentLevel(6);
  first->Frames(1);
  EXPECT_EQ(TutorialView(*first).PointedAt(), "sell");
  // Sent before the game is torn down, as a phone does when the player leaves. The next start
  // depends on what has reached the database by then.
  first->Engine().SendPause(true);
  // Destroys the game and its store before the file is opened again, so two stores never hold it
  // at once.
  first.reset();

  auto second = start();
  TutorialView view(*second);
  EXPECT_FALSE(view.Tutorial().DoneTutorial);
  // Step 1 is not remembered as done. It is tested again, and the restored level 6 meets it.
  EXPECT_EQ(view.PointedAt(), "sell") << "step 1 passes at once on the saved level";
  // More than the 20 needed, which covers the condition of step 2 and leaves money for the
  // purchase in step 4.
  second->TheEconomy().Account["vimble"] = 40;
  second->Frames(1);
  ASSERT_TRUE(second->Press("Page_wood/AddGeneratorButton"));
  second->Frames(2);
  ASSERT_TRUE(second->Press("Offer_stick/BuyButton"));
  second->Frames(1);
  EXPECT_TRUE(view.Tutorial().DoneTutorial);
  // The same pause as before, this time with the finished key to be saved.
  second->Engine().SendPause(true);
  second.reset();

  auto third = start();
  // The view is a temporary, but Tutorial() returns a reference into the game, which lives on in
  // third.
  EXPECT_TRUE(TutorialView(*third).Tutorial().DoneTutorial);
  // An empty map means that no step was even begun, unlike a lesson that was passed through at
  // start-up.
  EXPECT_TRUE(TutorialView(*third).Tutorial().PointerMap.empty());
}

// Without this way out the tutorial would wait for a purchase that can't be made, and plank would
// stay held back for good.
TEST_F(TutorialManagerTest, AContentWithoutAStickToBuyEndsTheTutorialInsteadOfHoldingContentBack) {
  // Used in place of the fixture's content, whose stick row is still visible during the lesson.
  SmallWorldContent broken{TutorialWorld(/*stickHiddenInTutorial=*/true), Icons};
  ScreenHarness screen(broken.Path());
  TutorialView view(screen);
  // Level and money are both in place before a frame runs, which takes the lesson straight to the
  // step that opens the dialog.
  screen.GeneratorById("wood").SetCurrentLevel(6);
  screen.TheEconomy().Account["vimble"] = 20;
  screen.Frames(2);
  ASSERT_EQ(view.PointedAt(), "add");
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  // Drops whatever was logged so far, so the comparison below sees just the messages of the next
  // two frames.
  capture.Clear();
  screen.Frames(2);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
            std::vector<std::string>{"Tutorial ended early: the add-generator dialog offers no stick"});
  EXPECT_EQ(view.PointedAt(), "none");
  EXPECT_TRUE(view.Tutorial().DoneTutorial);
  // Ending early stores the same value as finishing.
  EXPECT_EQ(screen.Engine().GetPreferences().GetInt(TutorialManager::FinishedTutorialKey, -1), 1)
      << "the next start skips the lesson too";
  screen.Frames(10);
  // Counts since the Clear above, so it is the same single message after ten more frames with the
  // dialog still open.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << "said once, not every frame";

  // The dialog now offers what the tutorial held back, stick included.
  ASSERT_TRUE(screen.Press("AddGeneratorDialog/Panel/CloseButton"));
  // Leaves the closing dialog time to get out of the way before the button behind it is pressed.
  screen.Frames(30);
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  EXPECT_TRUE(view.Offers("stick"));
  EXPECT_TRUE(view.Offers("plank"));
}

// Opening the dialog builds new rows and destroys the old ones, so a pointer tied to the first
// stick row would vanish with it. The tutorial has to go back to the add button and then find the
// new row.
TEST_F(TutorialManagerTest, TheHandFollowsTheStickOfferWhenTheDialogIsClosedAndOpenedAgain) {
  ScreenHarness screen(content.Path());
  TutorialView view(screen);
  screen.GeneratorById("wood").SetCurrentLevel(6);
  screen.TheEconomy().Account["vimble"] = 20;
  screen.Frames(2);
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  screen.Frames(1);
  ASSERT_EQ(view.PointedAt(), "buy");

  // The second round shows that going back and forth leaves the tutorial in a state from which it
  // can do so again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(screen.Press("AddGeneratorDialog/Panel/CloseButton"));
    screen.Frames(1);
    EXPECT_EQ(view.PointedAt(), "add") << "while the dialog is closed the hand shows how to open it";
    screen.Frames(30);
    ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
    screen.Frames(1);
    EXPECT_EQ(view.PointedAt(), "buy") << "the new list's stick entry, not the destroyed one";
  }
  // Lets the dialog finish opening before the buy button is pressed.
  screen.Frames(30);
  ASSERT_TRUE(screen.Press("Offer_stick/BuyButton"));
  screen.Frames(1);
  EXPECT_EQ(view.PointedAt(), "none");
  EXPECT_TRUE(view.Tutorial().DoneTutorial);
}

// Ways a player gets ahead of the lesson without pressing what it points at. In each, the
// tutorial must end and the dialog must offer the generators the lesson held back.
TEST_F(TutorialManagerTest, ALessonThePlayerIsAlreadyPastEndsAtOnce) {
  struct Case {
    const char* Why;
    // Fills the store before the game is built, because the tutorial already tests its steps
    // during start-up.
    void (*Before)(engine::PreferenceStore&);  // the saved state the game starts from
  };
  const Case cases[] = {
      {"stick saved as owned, nothing else: every step's goal holds at start-up",
       [](engine::PreferenceStore& s) { s.SetInt(Game::LevelKey("stick"), 1); }},
      {"stick saved as owned with wood low and no money",
       [](engine::PreferenceStore& s) {
         s.SetInt(Game::LevelKey("stick"), 3);
         s.SetInt(Game::LevelKey("wood"), 2);
         s.SetString(Economy::AmountKey("vimble"), "0");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    c.Before(*store);
    ScreenHarness screen(content.Path(), std::move(store));
    TutorialView view(screen);
    // Checked before a frame is run, so the lesson must have ended inside the start-up.
    EXPECT_TRUE(view.Tutorial().DoneTutorial);
    EXPECT_EQ(screen.Engine().GetPreferences().GetInt(TutorialManager::FinishedTutorialKey, -1), 1);
    screen.Frames(2);
    EXPECT_EQ(view.PointedAt(), "none");
    EXPECT_TRUE(view.SellShown());
    // Keeping the authority after the end would leave the add-generator button to a tutorial that
    // no longer updates it.
    EXPECT_FALSE(view.Tutorial().AuthorityOverAddGenButton);
    ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
    EXPECT_TRUE(view.Offers("plank"));
  }
}

TEST_F(TutorialManagerTest, TheBotSwitchedOnDuringTheLessonDoesNotLockIt) {
  // F2 in step 1: the bot upgrades, sells and buys stick by itself, without the dialog. The
  // bot presses nothing, so wood here runs by itself as in the shipped content.
  Sheets sheets = TutorialWorld();
  // The third of these five fields is the one that makes a generator run by itself. As in
  // TutorialWorld, the text has to match the sheet or the replace throws.
  const std::string tapped = "vimble:100,wood,false,true,false";
  sheets.Generators.replace(sheets.Generators.find(tapped), tapped.size(), "vimble:100,wood,true,true,false");
  SmallWorldContent automatic{sheets, Icons};
  ScreenHarness screen(automatic.Path());
  TutorialView view(screen);
  ASSERT_EQ(view.PointedAt(), "upgrade");
  screen.Engine().GetInput().QueueKeyDown(engine::Key::F2);
  // A frame between key down and key up lets the game see the press before the release arrives.
  screen.Frames(1);
  screen.Engine().GetInput().QueueKeyUp(engine::Key::F2);
  screen.Frames(1);
  ASSERT_TRUE(screen.TheGame().Bot.Enabled);
  // Ten frames of 0.1 s make one second per round, so 600 rounds are the ten minutes of the
  // message below. The loop stops as soon as stick is owned.
  for (int second = 0; second < 600 && !screen.GeneratorById("stick").PlayerOwns; ++second) screen.Frames(10, 0.1);
  ASSERT_TRUE(screen.GeneratorById("stick").PlayerOwns) << "the bot buys stick within ten minutes";
  // A second F2 switches the bot off, so it doesn't go on buying while the dialog is examined.
  screen.Engine().GetInput().QueueKeyDown(engine::Key::F2);
  screen.Frames(1);
  screen.Engine().GetInput().QueueKeyUp(engine::Key::F2);
  screen.Frames(1);
  ASSERT_FALSE(screen.TheGame().Bot.Enabled);

  EXPECT_TRUE(view.Tutorial().DoneTutorial);
  EXPECT_EQ(view.PointedAt(), "none");
  EXPECT_TRUE(view.SellShown());
  screen.Frames(30);
  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  // The bot may have bought plank too, and the dialog doesn't list what is owned. Either outcome
  // shows that plank is no longer held back.
  EXPECT_TRUE(view.Offers("plank") || screen.GeneratorById("plank").PlayerOwns);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(capture.Messages(engine::LogLevel::Error));
}

}  // namespace
}  // namespace game::testing
