// The game's own content: the shipped sheets load without a message, meet what the code
// expects of them, and make a game that produces and sells from the first hour on.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "../GameTestSupport.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;

// 3.0 passes and 3.5 does not, since its floor is 3. Infinity equals its own floor and passes too;
// NaN equals nothing and fails.
bool IsWhole(double value) { return std::floor(value) == value; }

// The capture exists before SetUp builds the harness, so messages from loading the sheets are
// caught. When SetUp skips, the harness stays null, but then the test body does not run either.
// Configs() follows a pointer, which is why each test first asserts that the startup did not fail.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(std::filesystem::path(engine::build::ContentDirectory) / "sheets")) {
      GTEST_SKIP() << "no content/sheets in " << engine::build::ContentDirectory << " yet";
    }
    harness = std::make_unique<GameHarness>(engine::build::ContentDirectory);
  }

  Game& TheGame() { return harness->TheGame(); }
  const Configurations& Configs() { return *TheGame().Configs; }

  LogCapture capture;
  std::unique_ptr<GameHarness> harness;
};

TEST_F(ShippedContent, LoadsWithoutAMessage) {
  ASSERT_FALSE(TheGame().StartupFailed()) << TheGame().StartupError();
  // Compared as lists and not as counts, so that a failure prints the messages themselves.
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(capture.Messages(LogLevel::Warning), std::vector<std::string>{});
  for (const auto& [id, currency] : Configs().Currencies) EXPECT_FALSE(currency->Icon.IsEmpty()) << id;
}

TEST_F(ShippedContent, MeetsWhatTheCodeExpects) {
  ASSERT_FALSE(TheGame().StartupFailed()) << TheGame().StartupError();
  const auto& generators = Configs().Base_Generators;
  for (const char* id : {"wood", "stick", "vimble"}) {
    EXPECT_EQ(generators.count(id), 1u) << id << " is named by the code";
    EXPECT_EQ(Configs().Currencies.count(id), 1u) << id;
  }
  // Asserted again, this time ending the test: at() below throws for a key that is not there.
  ASSERT_EQ(generators.count("stick"), 1u);
  ASSERT_EQ(generators.count("wood"), 1u);

  const Generator_Base& stick = generators.at("stick");
  EXPECT_EQ(stick.Tab, "wood") << "the tutorial offers stick in the wood tab";
  EXPECT_FALSE(stick.HiddenInTutorial);
  // Collects what wood makes over all its stages, so an input of stick counts as met even if only
  // a later stage of wood makes it.
  std::set<std::string> woodMakes;
  for (const auto& [level, stage] : *generators.at("wood").Stages) woodMakes.insert(stage.CraftingOutput->Currency->ID);
  for (const auto& [level, stage] : *stick.Stages) {
    for (const auto& input : *stage.CraftingInputs) {
      EXPECT_EQ(woodMakes.count(input->Currency->ID), 1u) << "stick needs only what wood makes, not " << input->Currency->ID;
    }
  }

  for (const auto& [id, base] : generators) {
    // Starts anew for each generator at the lowest int, so that a first level of 0 passes. Equal
    // levels fail as well: 0, 10, 10 stops being ascending at the third stage.
    int previous = INT32_MIN;
    // An empty list would pass the loop below without a single check.
    ASSERT_FALSE(base.Stages->empty()) << id;
    for (const auto& [level, stage] : *base.Stages) {
      EXPECT_GT(stage.ProductionSpeed, 0) << id << " stage " << level;
      EXPECT_TRUE(stage.CraftingOutput) << id << " stage " << level;
      EXPECT_FALSE(stage.UpgradeCosts->empty()) << id << " stage " << level;
      EXPECT_GT(level, previous) << id << ": stages come in ascending UpgradeLevel";
      previous = level;
      for (const auto& cost : *stage.UpgradeCosts) EXPECT_TRUE(IsWhole(cost->Value)) << id << " upgrade price";
      for (const auto& input : *stage.CraftingInputs) EXPECT_TRUE(IsWhole(input->Value)) << id << " input";
    }
    if (base.ManagerCost) {
      EXPECT_TRUE(IsWhole(base.ManagerCost->Value)) << id << " manager cost";
    }
  }
  for (const auto& [key, list] : Configs().Managers) {
    // The list's key and each manager's own GeneratorId are checked apart, as they are two
    // separate entries in the data.
    EXPECT_EQ(generators.count(key), 1u) << "manager list " << key << " is keyed by a generator id";
    for (const Manager& manager : list) {
      EXPECT_EQ(generators.count(manager.GeneratorId), 1u) << manager.DisplayName << " boosts a known generator";
      for (const auto& cost : *manager.Costs) {
        // A manager's list of costs may hold empty entries, which are passed over.
        if (cost) {
          EXPECT_TRUE(IsWhole(cost->Value)) << manager.DisplayName;
        }
      }
    }
  }
}

TEST_F(ShippedContent, IsAGameWorthPlaying) {
  ASSERT_FALSE(TheGame().StartupFailed()) << TheGame().StartupError();
  const auto& generators = Configs().Base_Generators;
  std::set<std::string> tabs;
  int withThreeStages = 0;
  int withManagers = 0;
  for (const auto& [id, base] : generators) {
    tabs.insert(base.Tab);
    if (base.Stages->size() >= 3) ++withThreeStages;
    if (Configs().Managers.count(id)) ++withManagers;
  }
  EXPECT_GE(tabs.size(), 3u);
  EXPECT_GE(generators.size(), 20u);
  // Doubling the count avoids a division that would drop the remainder: of 21 generators 11 are
  // enough (22 > 21) and 10 are not. Exactly half is not "most".
  EXPECT_GT(withThreeStages * 2, static_cast<int>(generators.size())) << "most generators have three stages or more";
  EXPECT_GT(withManagers * 2, static_cast<int>(generators.size())) << "most generators have managers";

  // The tabs that some currency opens. An empty UnlockedTab means that the currency opens none.
  // The tab of wood is left out below, since the game starts there.
  std::set<std::string> unlocked;
  for (const auto& [id, currency] : Configs().Currencies) {
    if (!currency->UnlockedTab.empty()) unlocked.insert(currency->UnlockedTab);
  }
  const std::string startingTab = generators.at("wood").Tab;
  for (const std::string& tab : tabs) {
    if (tab != startingTab) {
      EXPECT_EQ(unlocked.count(tab), 1u) << "tab " << tab << " is opened by a product";
    }
  }
}

TEST_F(ShippedContent, ANewGameWithWoodAutomatedProducesAndSellsForAnHour) {
  ASSERT_FALSE(TheGame().StartupFailed()) << TheGame().StartupError();
  // Drops what was logged during loading, so the last check speaks only of the hour played.
  capture.Clear();
  // Set directly, without buying a manager, so the hour does not hang on whether a new game could
  // afford one.
  TheGame().Generators.at("wood")->Managed = true;
  harness->Frame(1);
  for (int second = 0; second < 3600; ++second) harness->Frame(1);
  Economy& economy = harness->TheEconomy();
  const double wood = economy.Get("wood");
  EXPECT_GT(wood, 0) << "an hour of automated wood made some";
  const double money = economy.Get("vimble");
  // The balance is read before the sale and no frame runs after it, so nothing else can change the
  // money. Both sides of the check below add the same two doubles, which is why they may be
  // compared exactly.
  const double paid = economy.SellCurrency("wood");
  EXPECT_GT(paid, 0);
  EXPECT_EQ(economy.Get("vimble"), money + paid);
  EXPECT_EQ(economy.Get("wood"), 0);
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
