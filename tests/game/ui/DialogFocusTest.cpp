// The focus in every dialog of the real screen: where it starts, the order Tab takes through
// it, that it never leaves the dialog while it is open, and that closing gives it back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../scene/ScreenHarness.h"
#include "ScreenWorld.h"
#include "engine/render/PngRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/EconomyDialogs.h"
#include "game/scene/MainScreen.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using engine::Key;
using testing::ScreenHarness;

struct DialogCase {
  const char* Opener;  // the button that opens it, as a player finds it on the screen
  const char* Dialog;  // the dialog's root
  const char* FirstFocus;  // the end of the path of the control that has the focus once it opens
  const char* Why;
};

constexpr DialogCase Dialogs[] = {
    {MainScreen::SettingsButtonName, MainScreen::SettingsDialogName, "CloseButton", "no main action: the first control"},
    {MainScreen::StatisticsButtonName, MainScreen::StatisticsDialogName, "CloseButton", "no main action"},
    {MainScreen::ShopButtonName, ShopDialogName, "CloseButton", "no main action"},
    {MainScreen::NextGoalButtonName, AchievementsDialogName, "CloseButton", "no main action"},
    {MainScreen::PrestigeButtonName, MainScreen::PrestigeDialogName, "CloseButton", "no main action"},
    {"Row_wood/Card/ManagerListButton", MainScreen::ManagerListDialogName, "HireButton", "Enter hires the next manager"},
    {"Page_wood/AddGeneratorButton", MainScreen::AddGeneratorDialogName, "BuyButton", "the first offer that can be bought"},
};

class DialogFocus : public ::testing::Test {
 protected:
  // A player past the tutorial with money to spend, wood and stick owned.
  ScreenHarness screen{engine::build::ContentDirectory, [] {
                         auto store = testing::StoreWithLevels({{"wood", 20}, {"stick", 2}});
                         store->SetString("vimble_Amount", "5000");
                         return store;
                       }()};
  engine::FocusNavigator& focus = *engine::FocusNavigator::Of(screen.Engine().GetScene());

  void SetUp() override { screen.Frames(10); }

  void Tap(Key key, bool shift = false) {
    screen.Engine().GetInput().QueueKeyDown(key, false, shift);
    screen.Engine().GetInput().QueueKeyUp(key);
    screen.Frames(2);
  }
  std::string Focused() {
    engine::Button* button = focus.Focused();
    return button ? button->GetSceneObject().GetPath() : "(none)";
  }
  static bool InScrollView(const engine::Button& button) {
    return button.GetSceneObject().GetComponentInParent<engine::ScrollView>() != nullptr;
  }
};

TEST_F(DialogFocus, EachDialogStartsOnItsMainControlKeepsTheFocusInReadingOrderAndGivesItBack) {
  for (const DialogCase& test : Dialogs) {
    SCOPED_TRACE(std::string(test.Dialog) + ": " + test.Why);
    // The opener takes the focus from the keys, then Enter opens its dialog.
    engine::Button* opener = screen.FindButton(test.Opener);
    ASSERT_NE(opener, nullptr);
    Tap(Key::Tab);
    ASSERT_TRUE(focus.SetFocus(opener));
    Tap(Key::Return);
    Modal& modal = *screen.Engine().GetScene().Find(test.Dialog)->GetComponent<Modal>();
    ASSERT_TRUE(modal.IsOpen());
    const std::string root = std::string(test.Dialog) + "/";
    const std::string first = Focused();
    EXPECT_EQ(first.rfind(root, 0), 0u) << first;
    EXPECT_NE(first.find(test.FirstFocus), std::string::npos) << first;

    // Tab goes round the dialog's controls and comes back to the first; every one is inside
    // the dialog, and outside a list each lies below or to the right of the one before.
    std::vector<engine::Button*> seen{focus.Focused()};
    for (int step = 0; step < 200; ++step) {
      Tap(Key::Tab);
      if (focus.Focused() == seen.front()) break;
      seen.push_back(focus.Focused());
    }
    EXPECT_EQ(focus.Focused(), seen.front()) << "Tab came round";
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const std::string path = seen[i]->GetSceneObject().GetPath();
      EXPECT_EQ(path.rfind(root, 0), 0u) << "the focus left the dialog for " << path;
      if (i == 0 || InScrollView(*seen[i]) || InScrollView(*seen[i - 1])) continue;
      const engine::Rect before = seen[i - 1]->Rect()->WorldRect();
      const engine::Rect now = seen[i]->Rect()->WorldRect();
      EXPECT_TRUE(now.Center().Y < before.Y || now.X > before.X) << path << " after " << seen[i - 1]->GetSceneObject().GetPath();
    }
    // Shift+Tab walks the same way back.
    Tap(Key::Tab, true);
    EXPECT_EQ(focus.Focused(), seen.back());
    // No arrow leaves the dialog either.
    for (Key arrow : {Key::Up, Key::Up, Key::Left, Key::Down, Key::Down, Key::Down, Key::Right}) {
      Tap(arrow);
      EXPECT_EQ(Focused().rfind(root, 0), 0u) << Focused();
    }

    Tap(Key::Escape);
    screen.Frames(20);
    EXPECT_FALSE(modal.IsOpen());
    EXPECT_EQ(focus.Focused(), opener) << "closing gives the focus back to the opener";
    EXPECT_TRUE(focus.IsRingVisible());
  }
}

TEST_F(DialogFocus, TheWelcomeBackDialogAndTheKeysListHoldTheFocusToo) {
  // The keys list: its one control is its close button, and any key closes it.
  Tap(Key::Question);
  Tap(Key::Tab);
  EXPECT_FALSE(screen.Engine().GetScene().Find(MainScreen::KeysOverlayName)->GetComponent<Modal>()->IsOpen());

  Modal& welcome = *screen.Engine().GetScene().Find(MainScreen::IdleProgressDialogName)->GetComponent<Modal>();
  welcome.Show();
  screen.Frames(2);
  EXPECT_EQ(Focused(), std::string(MainScreen::IdleProgressDialogName) + "/Panel/ContinueButton");
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), std::string(MainScreen::IdleProgressDialogName) + "/Panel/ContinueButton")
      << "its only control, never the shade behind the panel";
  Tap(Key::Space);
  screen.Frames(20);
  EXPECT_FALSE(welcome.IsOpen()) << "Space pressed Continue";
}

TEST_F(DialogFocus, APressOfThePointerMovesTheFocusAndHidesTheRing) {
  Tap(Key::Tab);
  ASSERT_TRUE(focus.IsRingVisible());
  screen.Tap("Row_wood/Card/UpgradeButton");
  EXPECT_EQ(focus.Focused(), screen.FindButton("Row_wood/Card/UpgradeButton"));
  EXPECT_FALSE(focus.IsRingVisible());
}

// Pictures of the ring on a row's upgrade button and inside the prestige dialog, for the eye;
// each must show the ring's bright band around the control it is on.
TEST_F(DialogFocus, PicturesShowTheRingOnARowAndInsideTheDialog) {
  auto ringPixelsAround = [&](const std::filesystem::path& file, engine::Button& button) {
    engine::PngRenderer png;
    png.DrawFrame(screen.Engine().GetScene(), screen.Engine().GetScreen());
    const engine::Canvas* canvas = engine::Canvas::Of(button.GetSceneObject());
    const engine::Rect world = button.Rect()->WorldRect();
    const engine::Screen& shown = screen.Engine().GetScreen();
    const engine::Vector2 low = canvas->View().WorldToScreen({world.X, world.Y, 0}, shown);
    const engine::Vector2 high = canvas->View().WorldToScreen({world.XMax(), world.YMax(), 0}, shown);
    int count = 0;
    for (int y = static_cast<int>(shown.Height - high.Y) - 12; y < static_cast<int>(shown.Height - low.Y) + 12; ++y) {
      for (int x = static_cast<int>(low.X) - 12; x < static_cast<int>(high.X) + 12; ++x) {
        if (x < 0 || y < 0 || x >= shown.Width || y >= shown.Height) continue;
        const engine::Rgba pixel = png.PixelAt(x, y);
        if (pixel.R > 230 && pixel.G > 180 && pixel.G < 230 && pixel.B < 90) ++count;
      }
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    return count;
  };
  // The toast of the first goal goes away first, so that nothing lies over the ring.
  screen.Frames(600);
  Tap(Key::Tab);
  engine::Button& upgrade = *screen.FindButton("Row_wood/Card/UpgradeButton");
  ASSERT_TRUE(focus.SetFocus(&upgrade));
  const auto rowPicture = screen.Shot("focus-ring-upgrade", 540, 960);
  EXPECT_GT(ringPixelsAround(rowPicture, upgrade), 200) << rowPicture;

  ASSERT_TRUE(focus.SetFocus(screen.FindButton(MainScreen::PrestigeButtonName)));
  Tap(Key::Return);
  screen.Frames(30);
  ASSERT_NE(focus.Focused(), nullptr);
  Tap(Key::Tab);
  engine::Button& inside = *focus.Focused();
  EXPECT_EQ(inside.GetSceneObject().GetPath().rfind(MainScreen::PrestigeDialogName, 0), 0u);
  const auto dialogPicture = screen.Shot("focus-ring-prestige", 540, 960);
  EXPECT_GT(ringPixelsAround(dialogPicture, inside), 200) << dialogPicture;
}

}  // namespace
}  // namespace game
