/*
 * Plays the game, ends the run and starts it again to check that managers, prestige levels and
 * their boosts are restored from the store, and that what a prestige cleared stays cleared. A test
 * calls StartRun, plays, ends the run with Leave or Kill, then examines what the next StartRun
 * brings back. The runs share the preferences file in folder and the time in utc, both kept by the
 * fixture. A run has to be ended before the next one starts, because its harness was handed the
 * store and its clock holds the time to go on from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgressionWorld.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/world/StatModifiers.h"

namespace game::testing {
namespace {

// Each run of the game is a new engine and a new Game on the same store file, as a new
// process would be.
class ProgressionRestartTest : public ::testing::Test {
 protected:
  // Problems are recorded with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  std::unique_ptr<GameHarness> StartRun() {
    auto opened = engine::SqlitePreferenceStore::Open(folder / "preferences.db");
    EXPECT_TRUE(opened.Store) << opened.Error;
    auto run = std::make_unique<GameHarness>(content.Path(), std::move(opened.Store), utc);
    EXPECT_FALSE(run->TheGame().StartupFailed()) << run->TheGame().StartupError();
    return run;
  }
  // The player leaves: the pause notice saves and the engine writes the store.
  void Leave(std::unique_ptr<GameHarness>& run) {
    run->Engine().SendPause(true);
    // The clock belongs to the run, so its time is read before reset destroys it. The next run
    // starts at that same time, so the player was away for no time at all.
    utc = run->Clock().UtcSecondsNow();
    run.reset();
  }
  // The process ends without any notice, right now.
  void Kill(std::unique_ptr<GameHarness>& run) {
    // Unlike Leave this sends no pause, so nothing the next run finds can come from a save on
    // pause.
    utc = run->Clock().UtcSecondsNow();
    run.reset();
  }

  // Gives nullptr both when the generator has no record and when its record lacks this modifier,
  // so a test for absence covers both. The pointer leads into the run's own data and must not be
  // used once the run has been reset.
  const ModificationData* Modifier(GameHarness& run, const std::string& generatorId, const std::string& modifierId) {
    const StatModifiers::ModifierMap* recorded = run.TheGame().Stats->GetModifiers(generatorId);
    if (!recorded) return nullptr;
    auto found = recorded->find(modifierId);
    return found == recorded->end() ? nullptr : &found->second;
  }

  engine::LogCapture capture;
  ProgressionContent content;
  TemporaryFolder folder;
  double utc = GameHarness::StartUtc;
};

TEST_F(ProgressionRestartTest, BoughtManagersAndTheirBoostsComeBack) {
  auto run = StartRun();
  run->TheEconomy().Deposit("wood", 5);
  ASSERT_TRUE(run->TheGame().Managers->PurchaseManager("wood"));
  Leave(run);

  run = StartRun();
  EXPECT_EQ(run->TheGame().Managers->GetManagerLevel("wood"), 1);
  ASSERT_NE(Modifier(*run, "wood", "wood"), nullptr);
  // The sheet gives wood a ProductionSpeed of 1 and its first manager a speed boost of 2, so 1 / 2
  // = 0.5, which a float holds exactly.
  EXPECT_EQ(run->GeneratorById("wood").CurrentStage.ProductionSpeed, 0.5f) << "the boost is in force again";
  EXPECT_TRUE(run->GeneratorById("wood").Managed);
  EXPECT_EQ(run->TheGame().Managers->GetNextManager("wood").DisplayName, "Forester");
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(ProgressionRestartTest, APrestigeClearsManagersForGood) {
  auto run = StartRun();
  run->TheEconomy().Deposit("wood", 5);
  ASSERT_TRUE(run->TheGame().Managers->PurchaseManager("wood"));
  Leave(run);

  run = StartRun();
  // This run loaded the manager from the store, so the third run shows whether the prestige also
  // undid what was already saved.
  run->TheGame().Prestige->AttemptPurchasePrestige();
  Leave(run);

  run = StartRun();
  EXPECT_EQ(run->TheGame().Managers->GetManagerLevel("wood"), 0);
  EXPECT_EQ(Modifier(*run, "wood", "wood"), nullptr);
  EXPECT_FALSE(run->GeneratorById("wood").Managed);
  EXPECT_EQ(run->GeneratorById("wood").CurrentStage.ProductionSpeed, 1.0f);
  EXPECT_EQ(run->TheGame().Managers->GetNextManager("wood").DisplayName, "Lumberjack");
}

TEST_F(ProgressionRestartTest, ThePrestigeLevelAndItsMultiplierComeBack) {
  auto run = StartRun();
  run->TheGame().Prestige->AttemptPurchasePrestige();
  run->TheGame().Prestige->AttemptPurchasePrestige();
  Leave(run);

  run = StartRun();
  EXPECT_EQ(run->TheGame().Prestige->PrestigeLevel, 2);
  for (const auto& [id, generator] : run->TheGame().Generators) {
    SCOPED_TRACE(id);
    const ModificationData* prestige = Modifier(*run, id, Prestige::ModifierId);
    ASSERT_NE(prestige, nullptr);
    // The boost is the prestige level plus one: level 2 gives 3.
    EXPECT_EQ(prestige->ProductionBoost, 3);
  }
  // The mill's first stage makes 5 planks, so 5 * 3 = 15 here and 5 * 4 = 20 after the third
  // prestige.
  EXPECT_EQ(run->GeneratorById("mill").CurrentStage.CraftingOutput->Value, 15.0);

  // The next purchase goes on from the restored level.
  run->TheGame().Prestige->AttemptPurchasePrestige();
  EXPECT_EQ(run->TheGame().Prestige->PrestigeLevel, 3);
  EXPECT_EQ(run->GeneratorById("mill").CurrentStage.CraftingOutput->Value, 20.0);
}

TEST_F(ProgressionRestartTest, PrestigeBoostsComeBackBeforeManagerBoostsAsInPlay) {
  auto run = StartRun();
  run->TheGame().Prestige->AttemptPurchasePrestige();
  // The prestige emptied the currencies, so the manager's price of 10 vimble and 5 wood has to be
  // deposited anew.
  run->TheEconomy().Deposit("vimble", 100);
  run->TheEconomy().Deposit("wood", 5);
  ASSERT_TRUE(run->TheGame().Managers->PurchaseManager("wood"));
  // A copy, because the original map goes away with the run in Leave.
  const StatModifiers::ModifierMap inPlay = *run->TheGame().Stats->GetModifiers("wood");
  Leave(run);

  run = StartRun();
  const StatModifiers::ModifierMap* restored = run->TheGame().Stats->GetModifiers("wood");
  ASSERT_NE(restored, nullptr);
  // Equal sizes keep the expected iterator, which moves in step with the loop below, from running
  // past the end of inPlay.
  ASSERT_EQ(restored->size(), inPlay.size());
  auto expected = inPlay.begin();
  for (const auto& [id, data] : *restored) {
    EXPECT_EQ(id, expected->first);
    EXPECT_EQ(data.SpeedBoost, expected->second.SpeedBoost);
    EXPECT_EQ(data.ProductionBoost, expected->second.ProductionBoost);
    ++expected;
  }
}

TEST_F(ProgressionRestartTest, AProcessKilledRightAfterAPrestigeRestartsInThePrestigeState) {
  auto run = StartRun();
  // Progress that an earlier save holds: money, levels, a manager.
  run->TheEconomy().Deposit("wood", 50);
  run->TheEconomy().Deposit("plank", 7);
  ASSERT_TRUE(run->TheGame().Purchase("mill"));
  ASSERT_TRUE(run->TheGame().Purchase("wood"));
  ASSERT_TRUE(run->TheGame().Managers->PurchaseManager("wood"));
  // The pause writes the progress to the store and the resume lets the same run go on. From here
  // the store holds a state from before the prestige.
  run->Engine().SendPause(true);
  run->Engine().SendPause(false);

  run->TheGame().Prestige->AttemptPurchasePrestige();
  // With no pause after the prestige, the next run can only see it if the purchase itself reached
  // the store.
  Kill(run);

  run = StartRun();
  EXPECT_EQ(run->TheGame().Prestige->PrestigeLevel, 1);
  EXPECT_EQ(run->GeneratorById("wood").CurrentLevel(), 1);
  EXPECT_EQ(run->GeneratorById("vimble").CurrentLevel(), 1);
  EXPECT_TRUE(run->GeneratorById("wood").PlayerOwns);
  EXPECT_EQ(run->GeneratorById("mill").CurrentLevel(), 0);
  EXPECT_FALSE(run->GeneratorById("wood").Managed);
  EXPECT_EQ(run->TheGame().Managers->GetManagerLevel("wood"), 0);
  for (const char* currency : {"wood", "plank", "stick", "vimble"}) {
    EXPECT_EQ(run->TheEconomy().Get(currency), 0.0) << currency << " must not come back";
  }
  // Wood makes 1 per cycle by the sheet, doubled by prestige level 1.
  EXPECT_EQ(run->GeneratorById("wood").CurrentStage.CraftingOutput->Value, 2.0);
}

}  // namespace
}  // namespace game::testing
