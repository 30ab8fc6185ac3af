// Pictures of the economy's controls as a player sees them on a phone of the reference
// shape, written into the build folder for a person to look at. The presses go through the
// real buttons, so each picture also proves that the controls are there and take presses.

#include <gtest/gtest.h>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "game/progression/AutoSale.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"

namespace game {
namespace {

using testing::ScreenHarness;

class EconomyPictures : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(EconomyPictures, RowsWithTheirAutomaticSale) {
  auto store = testing::StoreWithLevels({{"wood", 40}, {"stick", 12}, {"fiber", 8}, {"plank", 3}});
  // Each sale costs its sheet price for every unit a cycle of the crafter makes.
  store->SetString("vimble_Amount", "30000");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  // Wood's sale bought and on, the stick's bought and then switched off, the fiber's for sale.
  ASSERT_TRUE(screen.Press("Row_wood/Card/AutoSellButton"));
  ASSERT_TRUE(screen.Press("Row_stick/Card/AutoSellButton"));
  ASSERT_TRUE(screen.Press("Row_stick/Card/AutoSellButton"));
  EXPECT_TRUE(screen.TheGame().AutoSale->IsOn("wood"));
  EXPECT_FALSE(screen.TheGame().AutoSale->IsOn("stick"));
  EXPECT_TRUE(screen.TheGame().AutoSale->IsBought("stick"));
  screen.Frames(240);
  EXPECT_EQ(screen.TheEconomy().Get("wood"), screen.TheGame().AutoSale->ReserveOf("wood"));
  screen.Shot("economy-row-auto-sale", 540, 960);

  const double money = screen.TheEconomy().Get("vimble");
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SellAllButton"));
  EXPECT_GT(screen.TheEconomy().Get("vimble"), money);
  EXPECT_EQ(screen.TheEconomy().Get("stick"), screen.TheGame().AutoSale->ReserveOf("stick"));
}

TEST_F(EconomyPictures, ThePrestigeDialogWithItsEstimateAndTheShop) {
  auto store = testing::StoreWithLevels({{"wood", 60}, {"stick", 30}, {"fiber", 20}, {"plank", 12}});
  store->SetString("vimble_Amount", "40000000000");
  store->SetInt(Prestige::PrestigeLevelKey, 2);
  store->SetString(PrestigeShop::BalanceKey, "130");
  store->SetString(PrestigeShop::RunEarningsKey, "96000000000");
  store->SetInt(PrestigeShop::RankKey("sharp-saws"), 2);
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/PrestigeButton"));
  screen.Frames(30);
  const engine::Label& gain = *screen.TheGame().UI->GetScene().Find("PrestigeDialog/Panel/Gain")->GetComponent<engine::Label>();
  EXPECT_EQ(gain.Text.rfind("245 Stars for the ", 0), 0u) << gain.Text;
  EXPECT_NE(gain.Text.find("in about 75% of the time"), std::string::npos) << "x3 now, x4 after: " << gain.Text;
  screen.Shot("economy-prestige-estimate", 540, 960);
  ASSERT_TRUE(screen.Press("PrestigeDialog/Panel/CloseButton"));

  ASSERT_TRUE(screen.Press("MainScreen/TopBar/ShopButton"));
  screen.Frames(30);
  // Goals reached on the way here paid some stars too.
  const double stars = screen.TheGame().Shop->Balance();
  ASSERT_TRUE(screen.Press("Boost_night-shift/BuyButton"));
  EXPECT_EQ(screen.TheGame().Shop->RankOf("night-shift"), 1);
  EXPECT_EQ(screen.TheGame().Shop->Balance(), stars - 25);
  screen.Frames(30);
  screen.Shot("economy-shop", 540, 960);
}

TEST_F(EconomyPictures, TheGoalsPanelAndTheNextGoal) {
  auto store = testing::StoreWithLevels({{"wood", 27}, {"stick", 12}, {"fiber", 8}, {"plank", 3}});
  store->SetString("vimble_Amount", "2500");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  EXPECT_TRUE(screen.TheGame().Achievements->IsReached("lumber-yard")) << "wood is past 25";
  EXPECT_FALSE(screen.TheGame().Achievements->IsReached("forest-keeper"));
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/NextGoalButton"));
  screen.Frames(30);
  screen.Shot("economy-goals", 540, 960);
}

TEST_F(EconomyPictures, ATutorialStepWithItsWords) {
  ScreenHarness screen;
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(screen.Press("Row_wood/Card/UpgradeButton"));
  screen.Frames(60);
  // The hand at SELL lies over the Managers button beside it, with the step's words.
  const engine::SceneObject* words = screen.Engine().GetScene().Find("TutorialLayer/Pointers/TutorialPointer/Words/Text");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->GetComponent<engine::Label>()->Text, "Sell your wood for vimble");
  screen.Shot("economy-tutorial-words", 540, 960);
}

}  // namespace
}  // namespace game
