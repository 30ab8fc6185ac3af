// The marks and messages the screen lays over everything else: the "Saved" mark after
// Ctrl+S and after every autosave (not after a purchase's save), the line of what Export did while the settings dialog is
// still open, and the mark of the balance bot while it plays. Each is checked where a player
// looks for it, in the drawn frame: inside the window, fully opaque, and above an open
// dialog. Pictures of each go to the tests' output folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "game/scene/GameScene.h"
#include "game/scene/MainScreen.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/BotMark.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using engine::Key;
using testing::DrawnAt;
using testing::OnScreen;
using testing::ScreenHarness;

constexpr const char* ExportLine =
    "Exported to /home/player/.local/share/idle-crafter/\nidle-crafter-save-20270104T230000Z.json\nand copied to the "
    "clipboard";
// The same as the frame lists it, its line breaks read as spaces.
constexpr const char* DrawnExportLine =
    "Exported to /home/player/.local/share/idle-crafter/ idle-crafter-save-20270104T230000Z.json and copied to the "
    "clipboard";

class MarksOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSceneOptions scene;
    scene.Autosave = true;
    scene.SaveTransfer.Export = [] { return std::string(ExportLine); };
    screen = std::make_unique<ScreenHarness>(scene, testing::StoreWithLevels({{"wood", 3}}));
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    screen->Engine().GetScreen().Width = 540;
    screen->Engine().GetScreen().Height = 960;
    screen->Frames(10);
  }
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }

  void Tap(Key key, bool control = false) {
    screen->Engine().GetInput().QueueKeyDown(key, control);
    screen->Engine().GetInput().QueueKeyUp(key);
    screen->Frames(1);
  }

  // Whether the text is drawn opaque inside the window, and above the text `below` when one
  // is named (which must be drawn too).
  ::testing::AssertionResult Seen(const std::string& text, const std::string& below = "") {
    const std::vector<engine::DrawnText> texts = screen->Texts();
    const int at = DrawnAt(texts, text);
    if (at < 0) return ::testing::AssertionFailure() << "\"" << text << "\" is not drawn";
    const engine::DrawnText& drawn = texts[static_cast<std::size_t>(at)];
    if (!OnScreen(drawn.Bounds, screen->Engine().GetScreen())) {
      return ::testing::AssertionFailure() << "\"" << text << "\" is drawn outside the window, at " << drawn.Bounds.X
                                           << ", " << drawn.Bounds.Y;
    }
    if (drawn.Alpha < 0.99f) return ::testing::AssertionFailure() << "\"" << text << "\" is faded: " << drawn.Alpha;
    if (!below.empty()) {
      const int under = DrawnAt(texts, below);
      if (under < 0) return ::testing::AssertionFailure() << "\"" << below << "\" is not drawn";
      if (under > at) return ::testing::AssertionFailure() << "\"" << text << "\" lies under \"" << below << "\"";
    }
    return ::testing::AssertionSuccess();
  }

  engine::LogCapture capture;
  std::unique_ptr<ScreenHarness> screen;
};

TEST_F(MarksOnScreen, CtrlSShowsTheSavedMarkOverTheScreenAndOverAnOpenDialog) {
  ASSERT_FALSE(Seen(game::TextOf(KeyboardShortcuts::SavedHintId))) << "nothing saved yet";
  Tap(Key::S, true);
  EXPECT_TRUE(Seen(game::TextOf(KeyboardShortcuts::SavedHintId)));
  screen->Shot("saved-mark", 540, 960);

  screen->Frames(300);
  ASSERT_FALSE(Seen(game::TextOf(KeyboardShortcuts::SavedHintId))) << "the mark goes after a few seconds";
  ASSERT_TRUE(screen->Press("MainScreen/TopBar/SettingsButton"));
  screen->Frames(30);
  Tap(Key::S, true);
  EXPECT_TRUE(Seen(game::TextOf(KeyboardShortcuts::SavedHintId), "Settings"));
}

// Every autosave shows the mark; with less motion it stands still at full strength for its
// whole time and then goes at once.
TEST_F(MarksOnScreen, EveryAutosaveShowsTheMarkStillUnderReducedMotion) {
  screen->Settings().SetReduceMotion(true);
  for (int autosave = 0; autosave < 2; ++autosave) {
    int frames = 0;
    while (!screen->UI().SavedMark->IsShown() && frames < 40 * 60) {
      screen->Frames(1);
      ++frames;
    }
    ASSERT_TRUE(screen->UI().SavedMark->IsShown()) << "autosave " << autosave << " within the 30 s interval";
    for (float shown = 0; shown < Toast::ShownSeconds + Toast::FadeSeconds - 0.1f; shown += 0.5f) {
      EXPECT_TRUE(Seen("Saved")) << "autosave " << autosave << ", " << shown << " s after it";
      screen->Frames(30);
    }
    screen->Frames(12);
    EXPECT_FALSE(Seen("Saved")) << "gone at once, not faded";
  }
}

// A purchase is saved at the end of its frame, but quietly: a mark flashing at every tap of
// a buy button would be noise, and it would hide the autosave's mark among the taps.
TEST_F(MarksOnScreen, APurchaseSavesWithoutTheMark) {
  screen->TheEconomy().Deposit("vimble", 1e6);
  const int before = screen->Engine().GetPreferences().SaveCount();
  for (int purchase = 0; purchase < 3; ++purchase) {
    ASSERT_TRUE(screen->TheGame().Purchase("wood"));
    screen->Frames(2);
    EXPECT_FALSE(screen->UI().SavedMark->IsShown()) << "purchase " << purchase;
    EXPECT_FALSE(Seen("Saved")) << "purchase " << purchase;
  }
  EXPECT_GE(screen->Engine().GetPreferences().SaveCount(), before + 3) << "each purchase is still saved";
}

TEST_F(MarksOnScreen, WhatExportDidIsReadAboveTheOpenSettingsDialog) {
  ASSERT_TRUE(screen->Press("MainScreen/TopBar/SettingsButton"));
  screen->Frames(30);
  ASSERT_TRUE(screen->Press("Setting_export/Button"));
  screen->Frames(1);
  EXPECT_TRUE(Seen(DrawnExportLine, "Settings")) << "the whole path, while the dialog is still open";
  screen->Shot("export-message-over-settings", 540, 960);
  screen->Shot("export-message-over-settings", 360, 640);
}

TEST_F(MarksOnScreen, TheBotMarkStandsWhileTheBotPlays) {
  EXPECT_FALSE(Seen(game::TextOf(BotMark::CaptionId)));
  Tap(Key::F2);
  ASSERT_TRUE(screen->TheGame().Bot.Enabled);
  screen->Frames(30);
  EXPECT_TRUE(Seen(game::TextOf(BotMark::CaptionId)));
  screen->Shot("bot-mark", 540, 960);
  Tap(Key::F2);
  EXPECT_FALSE(screen->TheGame().Bot.Enabled);
  EXPECT_FALSE(Seen(game::TextOf(BotMark::CaptionId)));
}

}  // namespace
}  // namespace game
