/*
 * Runs the real content folder, not fixture sheets, through one long session: buy out each manager
 * list, then prestige. The log capture spans the whole session, so a complaint at start-up counts
 * as much as one during a purchase.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/world/StatModifiers.h"

#include "../GameTestSupport.h"

namespace game::testing {
namespace {

// Every manager of the shipped content can be bought by a rich player, acts on a generator
// of the roster and automates it, and a prestige afterwards leaves only its multiplier.
TEST(ShippedProgressionTest, EveryShippedManagerCanBeBoughtAndAPrestigeClearsThemAll) {
  engine::LogCapture capture;
  GameHarness game(engine::build::ContentDirectory);
  ASSERT_FALSE(game.TheGame().StartupFailed()) << game.TheGame().StartupError();
  Game& theGame = game.TheGame();
  // Enough of each currency that no price can be the reason a purchase fails.
  for (const auto& [id, currency] : theGame.Configs->Currencies) game.TheEconomy().Deposit(id, 1e30);

  int bought = 0;
  for (const auto& [listId, list] : theGame.Configs->Managers) {
    SCOPED_TRACE(listId);
    ASSERT_TRUE(theGame.Generators.count(listId)) << "manager lists are keyed by generator id";
    for (const Manager& manager : list) {
      // PurchaseManager takes a list id and buys the next manager in that list, so the calls keep
      // step with the loop over the list. The manager may act on a generator other than the one
      // its list is named after, hence the check through GeneratorId.
      ASSERT_TRUE(theGame.Managers->PurchaseManager(listId)) << manager.DisplayName;
      ++bought;
      EXPECT_TRUE(game.GeneratorById(manager.GeneratorId).Managed) << manager.DisplayName;
    }
    // The list is used up, so one more purchase has to be refused.
    EXPECT_FALSE(theGame.Managers->PurchaseManager(listId));
  }
  // Without managers in the content the loops above would pass having checked nothing.
  EXPECT_GT(bought, 0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);

  theGame.Prestige->AttemptPurchasePrestige();
  for (const auto& [id, generator] : theGame.Generators) {
    const StatModifiers::ModifierMap* recorded = theGame.Stats->GetModifiers(id);
    ASSERT_NE(recorded, nullptr) << id;
    EXPECT_EQ(recorded->size(), 1u) << id;
    EXPECT_EQ(recorded->count(Prestige::ModifierId), 1u) << id;
  }
  EXPECT_TRUE(theGame.Managers->GetManagerLevels().empty());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::testing
