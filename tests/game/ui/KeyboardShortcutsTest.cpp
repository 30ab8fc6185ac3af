// The keys at a desk, on the real screen: each one acts as the button it stands for.

#include "game/ui/KeyboardShortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Game.h"
#include "game/progression/Managers.h"
#include "game/scene/MainScreen.h"
#include "game/support/NumberText.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using engine::Key;
using testing::ScreenHarness;

// Holds what the key tests share. The log capture belongs to the fixture, so it exists before a
// test builds its screen and outlives it.
class KeysInPlay : public ::testing::Test {
 protected:
  // Runs after the test body has returned and its local screen is destroyed, so an error logged
  // while the game starts, plays or shuts down fails the test alike.
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }

  // A player past the tutorial with money to spend, wood and stick owned.
  static std::unique_ptr<engine::MemoryPreferenceStore> Player() {
    // Wood and stick have levels, so both start as owned rows and what the add dialog sells is a
    // further crafter. The balance is stored as text under the currency's own key and pays for the
    // purchase and the hire made below.
    auto store = testing::StoreWithLevels({{"wood", 20}, {"stick", 2}});
    store->SetString("vimble_Amount", "5000");
    return store;
  }

  // Queues the press and the release before the first frame, so no key stays held into the next
  // Tap. The twenty frames after it give whatever the key started, such as a dialog's fade, time
  // to move on before the test looks. Control goes with the press only.
  void Tap(ScreenHarness& screen, Key key, bool control = false) {
    screen.Engine().GetInput().QueueKeyDown(key, control);
    screen.Engine().GetInput().QueueKeyUp(key);
    screen.Frames(1);
    screen.Frames(20);
  }

  // The name must be that of an object in the scene carrying a Modal, as both lookups are
  // dereferenced directly. A closed dialog is found too, which is what lets the tests ask for
  // IsOpen() being false.
  Modal& DialogNamed(ScreenHarness& screen, const char* name) {
    return *screen.Engine().GetScene().Find(name)->GetComponent<Modal>();
  }

  engine::LogCapture capture;
};

TEST_F(KeysInPlay, TheKeysListOpensWithQuestionAndAnyKeyClosesItWithoutActing) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  Tap(screen, Key::Question);
  EXPECT_TRUE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen());
  // Read while the list is open, to compare with after the closing key. M is chosen for that key
  // because on the bare screen it moves this index by one, so a key that leaked through would
  // show.
  const int multiplier = screen.UI().CurrentUpgradeMultiplierIndex();
  Tap(screen, Key::M);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen());
  EXPECT_EQ(screen.UI().CurrentUpgradeMultiplierIndex(), multiplier) << "the closing key does nothing else";
  // Every key the game knows is on the list, the two function keys among them.
  std::string lines;
  // The line end after each entry keeps a search from matching across the end of one line and the
  // start of the next.
  for (const std::string& line : KeyboardShortcuts::KeyLines()) lines += line + "\n";
  // These are plain substring searches, so the single letters carry their colon: "M:" cannot be
  // satisfied by a capital M inside some word.
  for (const char* key : {"Esc", "Enter", "Space", "1 to 9", "M:", "N:", "I:", "Ctrl+S", "?", "F1", "F2"}) {
    EXPECT_NE(lines.find(key), std::string::npos) << key;
  }
}

TEST_F(KeysInPlay, EveryLineOfTheKeysListLiesInsideItsPanel) {
  // The panel once kept its height when a key was added, and the last line hung below it.
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(1);
  // The list is never opened here. The layout is brought up to date by hand so that the rectangles
  // read below are the final ones even for a closed dialog.
  engine::UiSystem::Of(screen.Engine()).UpdateLayout();
  engine::SceneObject& panel = *screen.Engine().GetScene().Find(std::string(MainScreen::KeysOverlayName) + "/Panel");
  const engine::Rect inside = panel.GetComponent<engine::RectTransform>()->WorldRect();
  engine::SceneObject& lines = *panel.FindChild("Lines");
  // Must hold before the loop, which uses one index for both the child objects and the texts:
  // child i is traced with the text of line i.
  ASSERT_EQ(lines.ChildCount(), static_cast<int>(KeyboardShortcuts::KeyLines().size()));
  for (int i = 0; i < lines.ChildCount(); ++i) {
    SCOPED_TRACE(KeyboardShortcuts::KeyLines()[static_cast<std::size_t>(i)]);
    const engine::Rect line = lines.GetChild(i).GetComponent<engine::RectTransform>()->WorldRect();
    // Only the vertical extent is compared, and a line that just touches the panel's edge still
    // counts as inside.
    EXPECT_GE(line.Y, inside.Y);
    EXPECT_LE(line.YMax(), inside.YMax());
  }
}

TEST_F(KeysInPlay, IOpensTheStatistics) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  Tap(screen, Key::I);
  EXPECT_TRUE(DialogNamed(screen, MainScreen::StatisticsDialogName).IsOpen());
  // Only on the screen: behind another dialog, I does nothing.
  Tap(screen, Key::Escape);
  Tap(screen, Key::N);
  Tap(screen, Key::I);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::StatisticsDialogName).IsOpen());
}

TEST_F(KeysInPlay, TheScreenKeysActAsTheirButtons) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  // The steps are counted from wherever the game starts, so the test does not depend on which
  // multiplier is the default.
  const int multiplier = screen.UI().CurrentUpgradeMultiplierIndex();
  Tap(screen, Key::M);
  EXPECT_EQ(screen.UI().CurrentUpgradeMultiplierIndex(), multiplier + 1);

  // A locked tab says what opens it, as its tap does; a key past the last tab does nothing.
  Tap(screen, Key::Digit2);
  EXPECT_EQ(screen.UI().CurrentTab->Definition.Name, "wood");
  // Fatal, because the next lines go through Hint. The text is compared with what the screen
  // itself gives for stone, which makes stone the second tab and keeps the wording out of this
  // test.
  ASSERT_TRUE(screen.UI().Hint);
  EXPECT_TRUE(screen.UI().Hint->IsShown());
  EXPECT_EQ(screen.UI().Hint->ShownText(), screen.UI().LockedTabHint("stone"));
  Tap(screen, Key::Digit9);
  EXPECT_EQ(screen.UI().CurrentTab->Definition.Name, "wood");

  Tap(screen, Key::N);
  EXPECT_TRUE(DialogNamed(screen, MainScreen::AddGeneratorDialogName).IsOpen());
  // The dialog opens on the tab being shown, which is still wood as neither digit changed it.
  EXPECT_EQ(screen.UI().AddGeneratorModal->ShownTabId(), "wood");
  // The screen behind an open dialog takes no keys.
  Tap(screen, Key::M);
  // Still one step from the start: the first M counted, the one pressed behind the dialog did not.
  EXPECT_EQ(screen.UI().CurrentUpgradeMultiplierIndex(), multiplier + 1);
  Tap(screen, Key::Escape);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::AddGeneratorDialogName).IsOpen());
}

TEST_F(KeysInPlay, EnterBuysTheFirstOfferThePlayerCanAfford) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  Tap(screen, Key::N);
  ASSERT_TRUE(DialogNamed(screen, MainScreen::AddGeneratorDialogName).IsOpen());
  // Counted with the dialog already open, so the only thing between the two counts is the Enter
  // key.
  const std::size_t rows = screen.UI().AllGenerators.size();
  Tap(screen, Key::Return);
  EXPECT_EQ(screen.UI().AllGenerators.size(), rows + 1) << "a new row for the crafter bought";
  // Buying closes this dialog, unlike a hire, which leaves the manager list open for the next
  // rank.
  EXPECT_FALSE(DialogNamed(screen, MainScreen::AddGeneratorDialogName).IsOpen());
}

TEST_F(KeysInPlay, EnterHiresTheNextManagerOfTheOpenListAndEscapeClosesIt) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  ASSERT_TRUE(screen.Press("Row_wood/Card/ManagerListButton"));
  // Press works on the button directly and does not run the frames that Tap does, so they are run
  // here before the first key.
  screen.Frames(20);
  ASSERT_TRUE(DialogNamed(screen, MainScreen::ManagerListDialogName).IsOpen());
  Tap(screen, Key::Return);
  EXPECT_EQ(screen.TheGame().Managers->GetManagerLevel("wood"), 1);
  EXPECT_TRUE(DialogNamed(screen, MainScreen::ManagerListDialogName).IsOpen()) << "the list shows the next rank";
  Tap(screen, Key::Escape);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::ManagerListDialogName).IsOpen());
}

TEST_F(KeysInPlay, EscapeAndEnterBothContinueOnTheWelcomeBack) {
  // A key that works closes the dialog for good, so each one gets its own store and its own
  // screen. The store is moved into the screen and could not serve a second round anyway.
  for (Key key : {Key::Escape, Key::Return, Key::Space}) {
    auto store = Player();
    // A closing time that lies before the harness's start makes the game come up as after an
    // absence, so the welcome back is open without any key. RoundTrip writes the number as the
    // text the store holds.
    store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 7200));
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    screen.Frames(10);
    ASSERT_TRUE(DialogNamed(screen, MainScreen::IdleProgressDialogName).IsOpen());
    Tap(screen, key);
    EXPECT_FALSE(DialogNamed(screen, MainScreen::IdleProgressDialogName).IsOpen()) << static_cast<int>(key);
  }
}

// A phone's or a browser's Back closes what Escape closes, one layer at a time, and says
// when nothing was open, so that the host can then leave the game.
TEST_F(KeysInPlay, BackClosesTheTopmostDialogThenReportsNothingOpen) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  // The component is found by type, not by name; at(0) throws if the scene has none.
  KeyboardShortcuts& keys = *screen.Engine().GetScene().FindComponents<KeyboardShortcuts>().at(0);
  EXPECT_FALSE(keys.HasOpenDialog());
  EXPECT_FALSE(keys.CloseTopmostDialog()) << "nothing to close on the bare screen";
  ASSERT_TRUE(screen.Press(MainScreen::SettingsButtonName));
  screen.Frames(20);
  // The question mark works over an open dialog as well, which gives the two layers this test
  // needs: the settings below, the list of keys on top.
  Tap(screen, Key::Question);
  ASSERT_TRUE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen());
  ASSERT_TRUE(keys.HasOpenDialog());
  EXPECT_TRUE(keys.CloseTopmostDialog());
  // No frame has run since the call, so the list counts as closed at once, while its fade may
  // still be ahead. That is also why the next call can go straight on to the settings.
  EXPECT_FALSE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen());
  EXPECT_TRUE(DialogNamed(screen, MainScreen::SettingsDialogName).IsOpen()) << "one layer at a time";
  EXPECT_TRUE(keys.CloseTopmostDialog());
  screen.Frames(20);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::SettingsDialogName).IsOpen());
  EXPECT_FALSE(keys.HasOpenDialog());
  EXPECT_FALSE(keys.CloseTopmostDialog());
}

TEST_F(KeysInPlay, ControlSSavesNowAndSAloneDoesNot) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  // Read after the first frames, so that saves made while starting up are not counted as the
  // key's.
  const int saves = screen.Game().Store().SaveCount();
  Tap(screen, Key::S);
  EXPECT_EQ(screen.Game().Store().SaveCount(), saves);
  // The same key with Control held. Exactly one more save is expected, so neither the release nor
  // the frames that follow may add another.
  Tap(screen, Key::S, true);
  EXPECT_EQ(screen.Game().Store().SaveCount(), saves + 1);
  ASSERT_TRUE(screen.UI().SavedMark);
  EXPECT_EQ(screen.UI().SavedMark->ShownText(), game::TextOf(KeyboardShortcuts::SavedHintId));
}

TEST_F(KeysInPlay, SSellsAllButWhatTheCraftersNeedNextAndTheListSaysSo) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  screen.TheEconomy().Deposit("wood", 100);
  screen.TheEconomy().Deposit("stick", 9);
  // Taken after both deposits, so a rise can come only from what happens once S is pressed.
  const double money = screen.TheEconomy().Get("vimble");
  Tap(screen, Key::S);
  EXPECT_GT(screen.TheEconomy().Get("vimble"), money);
  EXPECT_EQ(screen.TheEconomy().Get("stick"), 0) << "nothing owned uses sticks";
  // An upper bound and not an exact amount, because Tap runs on for twenty frames after the sale
  // and a balance may still move in them.
  EXPECT_LE(screen.TheEconomy().Get("wood"), 2) << "the stick's next cycle keeps at most its 2 wood";
  const std::vector<std::string>& lines = KeyboardShortcuts::KeyLines();
  // rfind with position 0 can match only at the very start, so this asks whether a line begins
  // with the text.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("S: sell all", 0) == 0; }));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The controller's own buttons, each doing what its line in the list says.
class PadInPlay : public KeysInPlay {
 protected:
  // The counterpart of Tap for a controller: it reports one pad as connected, queues press and
  // release together and runs the same 21 frames. Connecting comes first because what the game
  // shows depends on a pad being in.
  void Pad(ScreenHarness& screen, engine::PadButton button) {
    engine::Input& input = screen.Engine().GetInput();
    input.QueuePadsConnected(1);
    input.QueuePadButton(button, true);
    input.QueuePadButton(button, false);
    screen.Frames(21);
  }
};

TEST_F(PadInPlay, TheShouldersStepThroughTheOpenTabsAndRoundTheEnd) {
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  // Called for its effect: stone is locked at the start, and after this call the shoulders count
  // it among the open tabs. Wood and stone are then the only two to step through.
  ASSERT_TRUE(screen.UI().GetActiveCraftingTab("stone"));
  screen.Frames(1);
  Pad(screen, engine::PadButton::RightShoulder);
  EXPECT_EQ(screen.UI().CurrentTab->Definition.Name, "stone");
  Pad(screen, engine::PadButton::RightShoulder);
  EXPECT_EQ(screen.UI().CurrentTab->Definition.Name, "wood") << "past the locked tabs, round to the first";
  // From the first tab to the left goes to the last open one, stone, and not to a locked tab at
  // the end of the row.
  Pad(screen, engine::PadButton::LeftShoulder);
  EXPECT_EQ(screen.UI().CurrentTab->Definition.Name, "stone");
}

TEST_F(PadInPlay, YStartAndBackOpenTheirDialogsAndBClosesThem) {
  struct Case {
    engine::PadButton Button;
    const char* Dialog;
  };
  constexpr Case Cases[] = {
      {engine::PadButton::Y, MainScreen::AddGeneratorDialogName},
      {engine::PadButton::Start, MainScreen::SettingsDialogName},
  };
  // One screen serves both cases, so B must really close the first dialog before the second button
  // is tried.
  ScreenHarness screen(engine::build::ContentDirectory, Player());
  screen.Frames(10);
  for (const Case& test : Cases) {
    SCOPED_TRACE(test.Dialog);
    Pad(screen, test.Button);
    EXPECT_TRUE(DialogNamed(screen, test.Dialog).IsOpen());
    Pad(screen, engine::PadButton::B);
    EXPECT_FALSE(DialogNamed(screen, test.Dialog).IsOpen());
  }
  // Back lists the controller's buttons, not the keys, while a controller is in.
  Pad(screen, engine::PadButton::Back);
  EXPECT_TRUE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen());
  engine::SceneObject& panel = *screen.Engine().GetScene().Find(std::string(MainScreen::KeysOverlayName) + "/Panel");
  // Both lists are children of the same panel and one is switched off, so the two checks together
  // show which of them the player sees.
  EXPECT_TRUE(panel.FindChild("PadLines")->ActiveInHierarchy());
  EXPECT_FALSE(panel.FindChild("Lines")->ActiveInHierarchy());
  Pad(screen, engine::PadButton::X);
  EXPECT_FALSE(DialogNamed(screen, MainScreen::KeysOverlayName).IsOpen()) << "any button closes the list";
  const std::vector<std::string>& lines = KeyboardShortcuts::PadLines();
  for (const char* button : {"D-pad", "A:", "B:", "LB", "RB", "Y:", "Start:", "Back:"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(button) != std::string::npos; }))
        << button;
  }
}

}  // namespace
}  // namespace game
