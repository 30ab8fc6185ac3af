// The sharing rules of the data records: copies share their collections and amounts.

#include <gtest/gtest.h>

#include "game/config/CurrencyValue.h"
#include "game/config/GeneratorStage.h"
#include "game/config/Generator_Base.h"
#include "game/config/Manager.h"
#include "game/config/ModificationData.h"

namespace game {
namespace {

// Copying a record copies its shared pointers, not what they point to. Pointer members are
// therefore compared by address here: equal means the same object, not merely equal contents.
TEST(Records, CopiesShareCollectionsAndAmounts) {
  auto wood = std::make_shared<Currency>();
  wood->ID = "wood";
  auto stages = std::make_shared<GeneratorStageMap>();
  GeneratorStage sheetStage;
  sheetStage.CraftingInputs = std::make_shared<const CurrencyValueList>(CurrencyValueList{MakeCurrencyValue(wood, 2)});
  sheetStage.CraftingOutput = MakeCurrencyValue(wood, 1);
  sheetStage.UpgradeLevel = 1;
  // The map stores a copy of sheetStage, which still points to the same input list and output
  // amount.
  stages->insert_or_assign(1, sheetStage);

  Generator_Base base;
  base.Stages = stages;
  base.ManagerCost = MakeCurrencyValue(wood, 100);
  Generator_Base copy = base;
  EXPECT_EQ(copy.Stages, base.Stages);
  EXPECT_EQ(&copy.Stages->at(1), &base.Stages->at(1)) << "a stage looked up through either copy is the same stage";
  EXPECT_EQ(copy.ManagerCost, base.ManagerCost);

  // A stage taken by value can have its members replaced without touching the map. The change is
  // safe because it swaps the pointer; it does not write through it.
  GeneratorStage runtimeStage = base.Stages->at(1);
  EXPECT_EQ(runtimeStage.CraftingInputs, sheetStage.CraftingInputs);
  runtimeStage.CraftingOutput = MakeCurrencyValue(wood, 3);
  runtimeStage.UpgradeCosts = std::make_shared<const CurrencyValueList>();
  EXPECT_EQ(base.Stages->at(1).CraftingOutput->Value, 1) << "replacing the copy's output leaves the sheet's stage";
  EXPECT_TRUE(base.Stages->at(1).UpgradeCosts->empty());
  // The five owners are the local variable and the currency of four amounts: input 2, output 1,
  // manager cost 100 and the replaced output 3. The record copies add none, since they share whole
  // amounts.
  EXPECT_EQ(wood.use_count(), 5) << "every amount refers to the one currency object";
}

TEST(Records, EmptyValuesAreCompleteAndSafeToRead) {
  GeneratorStage stage;
  // The pointer is tested before it is read: a default stage has empty lists, not null ones, so
  // callers can loop over them without a check. Its output, by contrast, is null until set.
  EXPECT_TRUE(stage.CraftingInputs && stage.CraftingInputs->empty());
  EXPECT_TRUE(stage.UpgradeCosts && stage.UpgradeCosts->empty());
  EXPECT_FALSE(stage.CraftingOutput);

  Manager none;
  EXPECT_TRUE(none.Id.empty() && none.GeneratorId.empty() && none.DisplayName.empty());
  EXPECT_TRUE(none.Icon.IsEmpty());
  // The loop below dereferences Costs, and each of the three slots starts as a null pointer, so a
  // reader must test a slot before using it.
  ASSERT_EQ(none.Costs->size(), 3u) << "a cost array always has three slots";
  for (const SharedCurrencyValue& slot : *none.Costs) EXPECT_FALSE(slot);
  EXPECT_EQ(none.SpeedBoost + none.CostReduction + none.ProductionBoost, 0);

  ModificationData data;
  EXPECT_EQ(data.SpeedBoost + data.CostReduction + data.ProductionBoost, 0);
  Generator_Base base;
  EXPECT_TRUE(base.Stages->empty());
  EXPECT_FALSE(base.ManagerCost);
}

}  // namespace
}  // namespace game
