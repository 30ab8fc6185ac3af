// A new player's first session, played through the screen's buttons only, and their return
// two hours later: the game on the shipped content and a real store file, closed as the
// window closes it and started again on a clock that has moved on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game/GameTestSupport.h"
#include "../game/scene/ScreenHarness.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/WorldSprite.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/support/AmountNotation.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using testing::ScreenHarness;

// A failed open is reported with its error text, but the null store is still returned: ASSERT_TRUE
// can't be used here, as it needs a function returning void. The explicit move is required because
// Store is a member of a local, which a plain return would try to copy.
std::unique_ptr<engine::PreferenceStore> OpenStore(const std::string& path) {
  engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(path);
  EXPECT_TRUE(opened.Store) << opened.Error;
  return std::move(opened.Store);
}

// Counts active sprites only, so icons resting in the pool don't add to the number and zero means
// that none is on screen.
int FlyingIcons(engine::Engine& engine) {
  int flying = 0;
  for (engine::WorldSprite* icon : engine.GetScene().FindComponents<engine::WorldSprite>()) {
    if (icon->IsActiveAndEnabled()) ++flying;
  }
  return flying;
}

// Adds money and goods of every kind into one number. It has no meaning as a price; it serves to
// measure how much the accounts grew between two moments.
double SumOfBalances(Economy& economy) {
  double sum = 0;
  for (const auto& [id, balance] : economy.Account) sum += balance;
  return sum;
}

TEST(NewPlayer, PlaysTheFirstLoopWithPressesAndFindsItAllAfterTwoHoursAway) {
  if (!std::filesystem::is_directory(std::filesystem::path(engine::build::ContentDirectory) / "sheets")) {
    GTEST_SKIP() << "no shipped content";
  }
  // Declared outside both sessions, so the count at the end also covers errors logged while either
  // harness is torn down.
  engine::LogCapture capture;
  testing::TemporaryFolder data;
  const std::string storePath = data / "player.sqlite";

  // These three values outlive the first harness and are what the second session is compared with.
  double closedAt = 0;
  int stickLevel = 0;
  double balancesAtClose = 0;
  {
    ScreenHarness screen(engine::build::ContentDirectory, OpenStore(storePath));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    EXPECT_FALSE(screen.TheGame().IdleProgressModal->IsOpen()) << "a first start has nothing to report";
    screen.Frames(30);
    Economy& economy = screen.TheEconomy();
    TutorialManager& tutorial = *screen.TheGame().TutorialManager;
    EXPECT_FALSE(tutorial.DoneTutorial) << "a new player gets the tutorial";
    EXPECT_FALSE(screen.Press("Row_wood/Card/SellButton")) << "the tutorial hides the sale until wood is at level 6";

    // Raise wood to level 6 with the starting money.
    for (int press = 0; press < 5; ++press) ASSERT_TRUE(screen.Press("Row_wood/Card/UpgradeButton")) << press;
    EXPECT_EQ(screen.GeneratorById("wood").CurrentLevel(), 6);

    // Sell wood until there are 20 vimble; the money flies to the counter.
    bool sawSpray = false;
    // Ten sales at most, so a sale that pays nothing ends in a failed check and not in an endless
    // loop.
    for (int sale = 0; sale < 10 && economy.Get("vimble") < 20; ++sale) {
      // Gives wood time to be crafted, so that there is something to sell.
      screen.Frames(120);
      ASSERT_TRUE(screen.Press("Row_wood/Card/SellButton"));
      // The spray is looked for right after the sale, while its icons are still in flight; one
      // sighting in any round is enough.
      screen.Frames(2);
      sawSpray = sawSpray || FlyingIcons(screen.Engine()) > 0;
    }
    EXPECT_GE(economy.Get("vimble"), 20);
    EXPECT_TRUE(sawSpray);
    screen.Frames(240);
    EXPECT_EQ(FlyingIcons(screen.Engine()), 0) << "every icon is back in the pool";

    // Open the dialog and buy the stick.
    ASSERT_TRUE(screen.Press("Page_wood/AddGeneratorButton"));
    screen.Frames(20);
    ASSERT_TRUE(screen.Press("Offer_stick/BuyButton"));
    EXPECT_TRUE(screen.GeneratorById("stick").PlayerOwns);
    EXPECT_FALSE(screen.UI().AddGeneratorModal->Modal->IsOpen());
    screen.Frames(60);
    EXPECT_TRUE(tutorial.DoneTutorial) << "buying the stick ends the tutorial";

    // Save up, then buy several stick levels at once with the whole balance.
    for (int sale = 0; sale < 6; ++sale) {
      screen.Frames(180);
      ASSERT_TRUE(screen.Press("Row_wood/Card/SellButton"));
    }
    for (int press = 0; press < 5; ++press) ASSERT_TRUE(screen.Press("MainScreen/TopBar/MultiplierButton"));
    EXPECT_EQ(screen.UI().UpgradeMultiplierText->Text, "Upgrade 100%");
    // The row gets a frame to show the new multiplier before its caption is read.
    screen.Frames(1);
    GeneratorEntry& stickRow = *screen.UI().AllGenerators.at("stick");
    const std::string caption = stickRow.UpgradeCost->Text;
    // Skips the nine characters of "Upgrade x" and reads the digits after them: "Upgrade x7" gives
    // 7, and the stick, bought at level 1, must then reach level 8.
    const int levels = std::stoi(caption.substr(std::string("Upgrade x").size()));
    EXPECT_GT(levels, 1) << caption;
    ASSERT_TRUE(screen.Press("Row_stick/Card/UpgradeButton"));
    stickLevel = screen.GeneratorById("stick").CurrentLevel();
    EXPECT_EQ(stickLevel, 1 + levels);

    closedAt = screen.Game().Clock().UtcSecondsNow();
    // Closing the window: the game's exit entry saves, then the store is written.
    screen.Engine().Quit();
    // Summed after Quit, so it includes whatever the exit did to the accounts, and inside this
    // block, because economy refers into the harness that ends with it.
    balancesAtClose = SumOfBalances(economy);
  }

  {
    // Opens the same file once the first harness is gone, with the clock 7200 seconds past the
    // closing time.
    ScreenHarness screen(engine::build::ContentDirectory, OpenStore(storePath), closedAt + 2 * 3600);
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    // Taken before the test runs a frame, so the growth is what the absence brought. The fraction
    // is dropped: a growth of 5100.5 counts as 5100 items, the number the dialog must show below.
    const double items = std::floor(SumOfBalances(screen.TheEconomy()) - balancesAtClose);
    EXPECT_GT(items, 1000) << "two hours of wood and sticks";
    EXPECT_TRUE(screen.TheGame().IdleProgressModal->IsOpen());
    EXPECT_EQ(screen.TheGame().IdleProgressDetails->Text,
              "While you were away, your crafters made " + AmountNotation::Format(items) + " items!");

    EXPECT_EQ(screen.GeneratorById("wood").CurrentLevel(), 6);
    EXPECT_EQ(screen.GeneratorById("stick").CurrentLevel(), stickLevel);
    EXPECT_TRUE(screen.TheGame().TutorialManager->DoneTutorial) << "the tutorial runs once per installation";
    EXPECT_EQ(screen.UI().AllGenerators.count("stick"), 1u) << "the stick's row is back";
    EXPECT_EQ(screen.UI().UpgradeMultiplierText->Text, "Upgrade 100%") << "the multiplier chosen survives a restart";
    screen.Frames(30);
    ASSERT_TRUE(screen.Press("IdleProgressDialog/Panel/ContinueButton"));
    EXPECT_FALSE(screen.TheGame().IdleProgressModal->IsOpen());
  }
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
