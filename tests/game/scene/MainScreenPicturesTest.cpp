// Pictures of the main screen as a player sees it, written into the build folder for a
// person to look at: a new game, the same game a minute of play later, the add-generator
// dialog, the offline dialog, a game far along and the settings panel at each text size,
// manual rows, the manager list and the prestige dialog,
// each on a phone of the reference shape, a tall one and two landscape windows. The presses go through the real buttons, so a picture also proves that
// the buttons a player needs are there and take presses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/PlayStatistics.h"
#include "game/ui/ProgressGraph.h"
#include "game/progression/Prestige.h"
#include "game/support/NumberText.h"
#include "game/support/PlayerSettings.h"

namespace game {
namespace {

using testing::ScreenHarness;

struct Size {
  int Width;
  int Height;
};
// A phone of the reference shape, a tall phone, and two landscape windows.
constexpr Size Sizes[] = {{540, 960}, {1080, 2340}, {1280, 720}, {1920, 1080}};

void ShootAllSizes(ScreenHarness& screen, const std::string& name) {
  for (Size size : Sizes) screen.Shot(name, size.Width, size.Height);
}

class MainScreenPictures : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(MainScreenPictures, ANewGameAndItsFirstMinute) {
  ScreenHarness screen;
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  ShootAllSizes(screen, "main-screen-start");

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(screen.Press("Row_wood/Card/UpgradeButton"));
  // The tutorial's second step: the sale is shown, and the hand points at it.
  screen.Frames(60);
  ShootAllSizes(screen, "main-screen-tutorial-sell");
  for (int sale = 0; sale < 10 && screen.TheEconomy().Get("vimble") < 20; ++sale) {
    screen.Frames(180);
    ASSERT_TRUE(screen.Press("Row_wood/Card/SellButton"));
  }
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/MultiplierButton"));
  screen.Frames(10);
  ShootAllSizes(screen, "main-screen-first-minute");

  ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
  screen.Frames(30);
  ShootAllSizes(screen, "main-screen-dialog");
}

TEST_F(MainScreenPictures, AGameFarAlongAndTheOfflineDialog) {
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt("FinishedTutorial", 1);
  const std::pair<const char*, int> levels[] = {{"wood", 112}, {"stick", 64}, {"fiber", 48}, {"plank", 31},
                                                {"rope", 25}, {"resin", 12}, {"charcoal", 9}, {"mallet", 3},
                                                {"stone", 14}, {"clay", 6}, {"brick", 2}};
  for (auto [id, level] : levels) store->SetInt(Game::LevelKey(id), level);
  store->SetString("vimble_Amount", "987654321");
  store->SetString("wood_Amount", "123456");
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 7200));
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  ShootAllSizes(screen, "main-screen-offline-dialog");

  ASSERT_TRUE(screen.Press("IdleProgressDialog/Panel/ContinueButton"));
  ASSERT_TRUE(screen.Press("MainScreen/TabBar/Tabs/stone"));
  screen.Frames(30);
  ShootAllSizes(screen, "main-screen-stone-tab");
  ASSERT_TRUE(screen.Press("MainScreen/TabBar/Tabs/wood"));
  screen.Frames(30);
  ShootAllSizes(screen, "main-screen-wood-tab");
}

TEST_F(MainScreenPictures, RowsWithEveryPart) {
  // The small test world drawn with the game's own pictures: manual crafters with their
  // manager buttons, a missing input and one that runs short.
  testing::TemporaryFolder folder;
  testing::WriteContent(folder.Path(), testing::ScreenWorld(), testing::ScreenWorldIcons);
  std::filesystem::copy(std::filesystem::path(engine::build::ContentDirectory) / "sprites", folder.Path() / "sprites",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  auto store = testing::StoreWithLevels({{"stick", 3}, {"gear", 1}});
  store->SetString("vimble_Amount", "120");
  ScreenHarness screen(folder.Path().string(), std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.TheEconomy().Deposit("wood", 4);
  screen.Frames(150);
  ShootAllSizes(screen, "main-screen-row-parts");
}

TEST_F(MainScreenPictures, TheScreenAndTheSettingsPanelAtEachTextSize) {
  auto store = testing::StoreWithLevels({{"wood", 112}, {"stick", 64}, {"fiber", 48}, {"plank", 31}});
  store->SetString("vimble_Amount", "987654321");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  for (const char* size : {"100", "125", "150"}) {
    ShootAllSizes(screen, std::string("main-screen-text-") + size);
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
    screen.Frames(30);
    ShootAllSizes(screen, std::string("settings-panel-text-") + size);
    ASSERT_TRUE(screen.Press("SettingsDialog/Panel/CloseButton"));
    screen.Frames(30);
    // The list of keys, opened with "?".
    screen.Engine().GetInput().QueueKeyDown(engine::Key::Question);
    screen.Frames(30);
    ShootAllSizes(screen, std::string("keys-overlay-text-") + size);
    ASSERT_TRUE(screen.Press("KeysOverlay/Panel/CloseButton"));
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
    ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
    ASSERT_TRUE(screen.Press("SettingsDialog/Panel/CloseButton"));
    screen.Frames(30);
  }
}

TEST_F(MainScreenPictures, TheWelcomeBackAtEachTextSize) {
  for (const int percent : {100, 125, 150}) {
    auto store = testing::StoreWithLevels({{"wood", 40}, {"stick", 12}, {"fiber", 6}});
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    // Nine hours away: more than the six that count.
    store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 9 * 3600));
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    ShootAllSizes(screen, "welcome-back-text-" + std::to_string(percent));
  }
}

TEST_F(MainScreenPictures, ManualRowsTheManagerListAndThePrestigeDialog) {
  for (const int percent : {100, 150}) {
    const std::string suffix = "-text-" + std::to_string(percent);
    auto store = testing::StoreWithLevels({{"wood", 40}, {"stick", 20}, {"fiber", 10}, {"plank", 6}, {"rope", 3}});
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    store->SetString("vimble_Amount", "52000");
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    // The automatic crafters first, then the manual ones that wait for a tap.
    ShootAllSizes(screen, "manual-rows" + suffix);

    ASSERT_TRUE(screen.Press("Row_fiber/Card/ManagerListButton"));
    screen.Frames(30);
    ShootAllSizes(screen, "manager-list" + suffix);
    ASSERT_TRUE(screen.Press("ManagerHireButton"));
    screen.Frames(30);
    ShootAllSizes(screen, "manager-list-hired" + suffix);
    ASSERT_TRUE(screen.Press("ManagerListDialog/Panel/CloseButton"));
    screen.Frames(30);

    ASSERT_TRUE(screen.Press("MainScreen/TopBar/PrestigeButton"));
    screen.Frames(30);
    ShootAllSizes(screen, "prestige-dialog" + suffix);
    for (const SharedCurrencyValue& cost : screen.TheGame().Prestige->GetPrestigeCosts()) {
      screen.TheEconomy().Deposit(*cost->Currency, cost->Value);
    }
    screen.Frames(1);
    ASSERT_TRUE(screen.Press("PrestigeConfirmButton"));
    screen.Frames(30);
    ShootAllSizes(screen, "prestige-dialog-armed" + suffix);
    ASSERT_TRUE(screen.Press("PrestigeConfirmButton"));
    screen.Frames(20);
    ShootAllSizes(screen, "after-prestige" + suffix);
  }
}

TEST_F(MainScreenPictures, TheStatisticsPanelAtEachTextSize) {
  // Ten hours of play: the balance climbs and drops at each larger purchase, the crafters
  // grow from two to eleven.
  ProgressHistory history;
  for (int minute = 0; minute < 600; ++minute) {
    const double saved = std::fmod(minute, 47.0) / 47.0;
    history.Add({(20 + minute * minute * 0.8) * (0.35 + saved), 2 + minute / 66});
  }
  for (const int percent : {100, 125, 150}) {
    auto store = testing::StoreWithLevels({{"wood", 112}, {"stick", 64}, {"fiber", 48}, {"plank", 31}});
    store->SetInt("FinishedTutorial", 1);
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    store->SetString(PlayStatistics::SecondsPlayedKey, "36125");
    store->SetString(PlayStatistics::MoneyEarnedKey, "1234567890");
    store->SetString(PlayStatistics::PurchasesKey, "1873");
    store->SetString(PlayStatistics::BestRateKey, "45678.9");
    store->SetString(PlayStatistics::HistoryKey, history.Encode());
    store->SetInt("PrestigeLevel", 2);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/StatisticsButton"));
    screen.Frames(30);
    ShootAllSizes(screen, "statistics-panel-text-" + std::to_string(percent));
  }
  // A new game's panel: no graph yet, and a line that says when it comes.
  ScreenHarness fresh;
  fresh.Frames(30);
  ASSERT_TRUE(fresh.Press("MainScreen/TopBar/StatisticsButton"));
  fresh.Frames(30);
  ShootAllSizes(fresh, "statistics-panel-new-game");
}

// Six minutes of real play, a second a frame: the graph's axis spans the time played, so
// the six minutes take most of its width.
TEST_F(MainScreenPictures, TheGraphAfterSixMinutesOfPlay) {
  ScreenHarness screen(engine::build::ContentDirectory, testing::StoreWithLevels({{"wood", 5}}));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(6 * 60 + 2, 1.0);
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/StatisticsButton"));
  screen.Frames(30);
  const ProgressGraph::Plot& plot = screen.Engine().GetScene().FindComponents<ProgressGraph>().front()->Shown();
  EXPECT_EQ(plot.SpanMinutes, 10);
  int filled = 0;
  for (const auto& column : plot.Columns) filled += column ? 1 : 0;
  EXPECT_GE(filled, 6) << "one column a minute";
  ShootAllSizes(screen, "statistics-graph-six-minutes");
}

}  // namespace
}  // namespace game
