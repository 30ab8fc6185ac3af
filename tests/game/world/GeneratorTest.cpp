/*
 * Runs single generators against a real Economy without starting a Game, so each number can be
 * worked out by hand. The fixture builds the engine, the economy and three currencies; a test then
 * makes a generator from its own stages, writes balances straight into the account and calls
 * Craft, Update or Upgrade. Crafting tests follow time and inputs through a cycle. Upgrade tests
 * follow the price, the number of levels and the stage that the new level brings into force. The
 * rest cover the signal to listeners, the analytics lines and the limits on a purchase.
 */
#include "game/world/Generator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Analytics.h"
#include "game/economy/Economy.h"
#include "game/ui/CurrencyText.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// An engine with one Economy and hand-made currencies; generators are built per test.
class GeneratorBench : public ::testing::Test {
 protected:
  // The engine gets a fake clock and a temporary data folder, so a test neither depends on real
  // time nor finds analytics lines of another test. The editor flag is a parameter because it has
  // to be in the options before the engine is made.
  explicit GeneratorBench(engine::RunsInEditor editor = engine::RunsInEditor::No) {
    engine::EngineOptions options;
    options.TimeSource = std::make_shared<engine::FakeClock>();
    options.DataDirectory = data.Path().string();
    options.Editor = editor;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    economy = &engineInstance->GetScene().CreateObject("Economy").AddComponent<Economy>();
    for (const char* id : {"wood", "stick", "vimble"}) {
      auto currency = std::make_shared<Currency>();
      currency->ID = id;
      currency->DisplayName = std::string(id) + " name";
      currencies[id] = currency;
    }
  }

  SharedCurrencyValue Amount(const std::string& id, double value) { return MakeCurrencyValue(currencies.at(id), value); }

  // Without the last arguments a stage has no inputs and a price of 10 vimble that grows by 15 % a
  // level. Tests that need round sums pass a coefficient of 1, which keeps the price flat.
  GeneratorStage Stage(int level, float speed, SharedCurrencyValue output, CurrencyValueList inputs = {},
                       double upgradeCost = 10, float coefficient = 1.15f) {
    GeneratorStage stage;
    stage.UpgradeLevel = level;
    stage.ProductionSpeed = speed;
    stage.CraftingOutput = std::move(output);
    stage.CraftingInputs = std::make_shared<const CurrencyValueList>(std::move(inputs));
    stage.UpgradeCosts = std::make_shared<const CurrencyValueList>(CurrencyValueList{Amount("vimble", upgradeCost)});
    stage.Coefficient = coefficient;
    return stage;
  }

  // A generator of the given stages at the given level, with the first stage in force.
  std::unique_ptr<Generator> Make(const std::string& id, std::vector<GeneratorStage> stages, int level) {
    auto map = std::make_shared<GeneratorStageMap>();
    // Stages are keyed by their start level, so of two with the same level only the later one
    // would remain.
    for (GeneratorStage& stage : stages) map->insert_or_assign(stage.UpgradeLevel, stage);
    auto generator = std::make_unique<Generator>();
    generator->Base.Id = id;
    generator->Base.Stages = map;
    generator->Economy = economy;
    // The first stage is put in force before the level is set, and setting the level then moves it
    // up where the level reaches a later stage. Level 12 with stages at 1, 5 and 10 ends in stage
    // 10.
    generator->CurrentStage = map->begin()->second;
    generator->SetCurrentLevel(level);
    return generator;
  }

  // A file that was never written fails to open, the loop then reads nothing, and the result is an
  // empty list. A test can therefore expect no lines without checking for the file.
  std::vector<std::string> AnalyticsLines() {
    std::vector<std::string> lines;
    std::ifstream in(data.Path() / engine::Analytics::FileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Members are destroyed in reverse order, so the folder outlives the engine that was given its
  // path. The economy belongs to the engine's scene, and the raw pointer to it is valid only as
  // long as the engine.
  testing::TemporaryFolder data;
  std::unique_ptr<engine::Engine> engineInstance;
  Economy* economy;
  std::map<std::string, std::shared_ptr<Currency>> currencies;
};

TEST_F(GeneratorBench, CyclesPayOutputTimesLevelAndKeepOrDropTheRemainder) {
  struct Case {
    const char* Why;
    bool Managed;
    bool StartByHand;
    // A share of the cycle, not seconds; it is multiplied by Cycle before it is set.
    float QueueAt;  // 0: no second press
    float Step;
    float Cycle;
    double WoodPaid;    // inputs taken over the whole case
    double StickMade;
    float TimeLeft;
    bool CraftingAfter;
  };
  // Each finished cycle makes 2 sticks times level 3, so 6. In the managed case 1.25 s finish one
  // cycle of 1 s, the next one pays its wood at once and 0.25 s stay on the clock. In the last
  // case 0.016 s hold three cycles of 0.005 s: 3 x 6 = 18 sticks, but wood is paid only at the
  // start and once for the cycle that follows. Its remainder is written as repeated float
  // subtraction, to round like time taken off cycle by cycle.
  const Case cases[] = {
      {"manual: the cycle ends, nothing queued, the time resets", false, true, 0, 1.25f, 1.0f, 1, 6, 0, false},
      {"managed: the next cycle starts at once and keeps the remainder", true, false, 0, 1.25f, 1.0f, 2, 6, 0.25f, true},
      {"queued: like managed for one more cycle", false, true, 0.85f, 0.4f, 1.0f, 2, 6, 0.25f, true},
      {"three cycles in one step pay three times, inputs once", true, false, 0, 0.016f, 0.005f, 2, 18,
       0.016f - 0.005f - 0.005f - 0.005f, true},
  };
  for (const Case& c : cases) {
    auto generator = Make("stick", {Stage(1, c.Cycle, Amount("stick", 2), {Amount("wood", 1)})}, 3);
    economy->Account.insert_or_assign("wood", 10);
    economy->Account.insert_or_assign("stick", 0);
    generator->Managed = c.Managed;
    if (c.StartByHand) generator->Craft();
    if (c.QueueAt > 0) {
      // Puts the cycle at 85 % directly, because a press is queued only past 80 %.
      generator->AccumulatedTime = c.QueueAt * c.Cycle;
      generator->Craft();
      EXPECT_TRUE(generator->Queued) << c.Why;
    }
    generator->Update(c.Step);
    EXPECT_EQ(economy->Get("stick"), c.StickMade) << c.Why;
    EXPECT_EQ(economy->Get("wood"), 10 - c.WoodPaid) << c.Why;
    EXPECT_FLOAT_EQ(generator->AccumulatedTime, c.TimeLeft) << c.Why;
    EXPECT_EQ(generator->Crafting, c.CraftingAfter) << c.Why;
    // Every case finishes at least one cycle, which sets this flag even if no new cycle starts.
    EXPECT_TRUE(generator->ConsumeVar_Crafted) << c.Why;
    EXPECT_FALSE(generator->Queued) << c.Why;
  }
}

TEST_F(GeneratorBench, AManagedGeneratorOneSecondAtLevelThree) {
  auto generator = Make("stick", {Stage(1, 1.0f, Amount("stick", 2), {Amount("wood", 1)})}, 3);
  generator->Managed = true;
  economy->Account.insert_or_assign("wood", 10);
  int steps = 0;
  // The step limit ends the loop if the generator never pays, so a failure shows as a wrong count
  // and not as a hang.
  while (economy->Get("stick") == 0 && steps < 1000) {
    generator->Update(0.016f);
    ++steps;
  }
  // Step 63 brings the time to 1.008 s, which ends the cycle and leaves about 0.008 s.
  EXPECT_EQ(steps, 63) << "62 steps make 0.992 s";
  EXPECT_EQ(economy->Get("stick"), 6);
  EXPECT_TRUE(generator->Crafting);
  EXPECT_GT(generator->AccumulatedTime, 0) << "the remainder carries into the next cycle";
  EXPECT_LT(generator->AccumulatedTime, 0.016f);
}

TEST_F(GeneratorBench, WaitingOrNotOwnedGeneratorsDoNothing) {
  auto idle = Make("stick", {Stage(1, 1.0f, Amount("stick", 1), {Amount("wood", 5)})}, 1);
  idle->Managed = true;
  // Half a wood short of the input of 5. The 2 s that pass here are not saved up, so once the
  // balance is raised the cycle starts from 0 and shows just the 0.5 s of that step.
  economy->Account.insert_or_assign("wood", 4.5);
  idle->Update(2);
  EXPECT_FALSE(idle->Crafting) << "a managed generator waits until it can pay";
  EXPECT_EQ(idle->AccumulatedTime, 0);
  economy->Account.insert_or_assign("wood", 5);
  idle->Update(0.5f);
  EXPECT_TRUE(idle->Crafting);
  EXPECT_EQ(idle->AccumulatedTime, 0.5f) << "it starts in the step it can pay";

  auto manual = Make("wood", {Stage(1, 1.0f, Amount("wood", 1))}, 1);
  manual->Update(5);
  EXPECT_EQ(manual->AccumulatedTime, 0) << "a manual generator waits for Craft";

  // Level 0 means not owned, and that outweighs Managed: even with no inputs to pay, no cycle
  // starts.
  auto unowned = Make("wood", {Stage(1, 1.0f, Amount("wood", 1))}, 0);
  unowned->Managed = true;
  unowned->Update(5);
  EXPECT_FALSE(unowned->Crafting);
  EXPECT_FALSE(unowned->PlayerOwns);
}

TEST_F(GeneratorBench, CraftQueuesOnlyInTheLastFifthOfACycle) {
  auto generator = Make("stick", {Stage(1, 1.0f, Amount("stick", 1), {Amount("wood", 1)})}, 1);
  // 1.9 pays for one cycle but not for two, which lets the queued cycle fail later on. From 0.85 s
  // the step of 0.25 s reaches 1.1 s, so 0.1 s is left over, where a manual cycle with nothing
  // queued would reset to 0.
  economy->Account.insert_or_assign("wood", 1.9);
  generator->Craft();
  EXPECT_TRUE(generator->Crafting);
  EXPECT_DOUBLE_EQ(economy->Get("wood"), 0.9) << "inputs are paid when the cycle starts";
  generator->AccumulatedTime = 0.5f;
  generator->Craft();
  EXPECT_FALSE(generator->Queued) << "at 50 % a press is ignored";
  generator->AccumulatedTime = 0.8f;
  generator->Craft();
  EXPECT_FALSE(generator->Queued) << "exactly 80 % is not past it";
  generator->AccumulatedTime = 0.85f;
  generator->Craft();
  EXPECT_TRUE(generator->Queued);
  generator->Update(0.25f);
  EXPECT_FALSE(generator->Queued);
  EXPECT_FALSE(generator->Crafting) << "0.9 wood cannot pay for the queued cycle";
  EXPECT_FLOAT_EQ(generator->AccumulatedTime, 0.1f) << "a queued cycle keeps the remainder even when it cannot start";
}

TEST_F(GeneratorBench, UpgradePricesSumTheLevelPrices) {
  struct Case {
    int Level;
    double Balance;
    float Ratio;
    double Cost;
    int Levels;
    const char* Why;
  };
  // The price of one level is 10 x 1.15^level, so levels 5 to 8 cost 20.11, 23.13, 26.60 and
  // 30.59. A ratio of 0.12 allows 120: four levels add up to 100.43, and a fifth at 35.18 would go
  // past it. The sum is rounded down once at the end; rounding each price first would give 99. At
  // least one level is priced even when the balance cannot pay for it.
  const Case cases[] = {
      {5, 1000, 0, 20, 1, "ratio 0 prices one level: floor of 20.1136"},
      {5, 1000, 0.03f, 20, 1, ""},
      {5, 1000, 0.055f, 43, 2, ""},
      {5, 1000, 0.085f, 69, 3, ""},
      {5, 1000, 0.12f, 100, 4, ""},
      {5, 0, 1, 20, 1, "a balance of 0 prices one level"},
      {0, 0, 0.25f, 10, 1, ""},
  };
  for (const Case& c : cases) {
    auto generator = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.15f)}, c.Level);
    economy->Account.insert_or_assign("vimble", c.Balance);
    auto [cost, levels] = generator->CalculateCurrentUpgradeCost(c.Ratio);
    EXPECT_EQ(cost->Value, c.Cost) << c.Why;
    EXPECT_EQ(levels, c.Levels) << c.Why;
    EXPECT_EQ(cost->Currency, currencies.at("vimble"));
  }
  auto flat = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, 0);
  economy->Account.insert_or_assign("vimble", 100);
  EXPECT_EQ(flat->CalculateCurrentUpgradeCost(0.5f).second, 5) << "the sixth level would pass half the balance";
  EXPECT_EQ(flat->CalculateCurrentUpgradeCost(0.5f).first->Value, 50) << "exactly half the balance is still included";
  // The text quotes the cost of the whole purchase, five levels here, and ends in a space.
  EXPECT_EQ(CurrencyText::UpgradeCostText(*flat, 0.5f), "<sprite name=vimble> 50 ");
}

TEST_F(GeneratorBench, UpgradeBuysLevelsAndMovesUpTheStages) {
  auto generator = Make("wood",
                        {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f), Stage(3, 0.5f, Amount("wood", 2), {}, 30, 1.0f)},
                        1);
  // Ratio 0 asks for one level at 10, so 9.5 is refused.
  economy->Account.insert_or_assign("vimble", 9.5);
  EXPECT_FALSE(generator->CanAffordUpgrade(0));
  EXPECT_FALSE(generator->Upgrade(0));
  EXPECT_EQ(generator->CurrentLevel(), 1);
  EXPECT_EQ(economy->Get("vimble"), 9.5) << "a refused upgrade changes nothing";

  economy->Account.insert_or_assign("vimble", 25);
  // 90 % of 25 is 22.5, so two levels at 10 fit and a third would not. Both are charged at the
  // price of the stage in force at the start; the 30 of the second stage plays no part in this
  // purchase.
  EXPECT_TRUE(generator->Upgrade(0.9f));
  EXPECT_EQ(generator->CurrentLevel(), 3) << "two levels of 10 fit into 90 % of 25";
  EXPECT_EQ(economy->Get("vimble"), 5);
  EXPECT_EQ(generator->CurrentStage.UpgradeLevel, 3);
  EXPECT_EQ(generator->CurrentStage.CraftingOutput->Value, 2);
  EXPECT_EQ(generator->Name(), "wood name") << "named after what it makes";
}

TEST_F(GeneratorBench, ToTheNextStageBuysExactlyTheLevelsToTheStagesStart) {
  // Stages at 1, 10 and 25 with a flat price of 10 a level, so each price is 10 x levels.
  const auto stages = [&] {
    return std::vector<GeneratorStage>{Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f),
                                       Stage(10, 1, Amount("wood", 2), {}, 10, 1.0f),
                                       Stage(25, 1, Amount("wood", 4), {}, 10, 1.0f)};
  };
  struct Case {
    int Level;
    int Levels;
    const char* Why;
  };
  // The count is the next stage's start minus the level: 10 - 1 = 9 and 25 - 10 = 15. A level that
  // already sits on a stage's start does not count as a step of 0.
  const Case cases[] = {
      {0, 1, "not owned: the first stage starts at level 1"},
      {1, 9, "from the first level to the second stage's start"},
      {9, 1, "one level short of the stage"},
      {10, 15, "a level at a stage's start aims at the next one"},
      {24, 1, ""},
      {25, 1, "past the last stage there is no step ahead: one level"},
      {40, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    auto generator = Make("wood", stages(), c.Level);
    economy->Account.insert_or_assign("vimble", 1e6);
    EXPECT_EQ(generator->LevelsToNextStage(), c.Levels);
    // NextStageRatio is a marker value: the stages fix the number of levels, and the balance
    // decides only whether the purchase goes through.
    auto [cost, levels] = generator->CalculateCurrentUpgradeCost(Generator::NextStageRatio);
    EXPECT_EQ(levels, c.Levels);
    EXPECT_EQ(cost->Value, 10.0 * c.Levels);
    ASSERT_TRUE(generator->Upgrade(Generator::NextStageRatio));
    EXPECT_EQ(generator->CurrentLevel(), c.Level + c.Levels);
    EXPECT_EQ(economy->Get("vimble"), 1e6 - 10.0 * c.Levels);
  }

  // The price grows level by level as any purchase of several levels does, and a balance
  // short of the whole step buys none of it.
  auto growing = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 2.0f), Stage(4, 1, Amount("wood", 2), {}, 10, 2.0f)}, 1);
  // Levels 1, 2 and 3 cost 20, 40 and 80 under a coefficient of 2, together 140. The 59 would pay
  // for the first of them, so the refusal shows that the step is bought whole or not at all.
  economy->Account.insert_or_assign("vimble", 59);
  EXPECT_EQ(growing->CalculateCurrentUpgradeCost(Generator::NextStageRatio).first->Value, 20 + 40 + 80);
  EXPECT_FALSE(growing->Upgrade(Generator::NextStageRatio));
  EXPECT_EQ(growing->CurrentLevel(), 1);
  EXPECT_EQ(growing->CalculateCurrentUpgradeCost(-0.5f).second, 1) << "another negative ratio still buys one level";
}

TEST_F(GeneratorBench, TheStageFollowsTheLevelUpwardsOnly) {
  auto generator = Make("wood",
                        {Stage(1, 1, Amount("wood", 1)), Stage(5, 1, Amount("wood", 5)), Stage(10, 1, Amount("wood", 10))},
                        1);
  struct Step {
    int Level;
    int Stage;
  };
  // The order matters, since one generator goes through all steps. Levels 3 and 0 come after stage
  // 10 was reached and leave it in force, while ownership does follow the level down to 0.
  for (Step step : {Step{7, 5}, Step{12, 10}, Step{3, 10}, Step{0, 10}}) {
    generator->SetCurrentLevel(step.Level);
    EXPECT_EQ(generator->CurrentStage.UpgradeLevel, step.Stage) << "level " << step.Level;
    EXPECT_EQ(generator->PlayerOwns, step.Level > 0);
  }
}

// What a row or any other listener hears from its generator.
TEST_F(GeneratorBench, EveryLevelSetIsEmittedAsAStageThatMayHaveChanged) {
  auto generator = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f), Stage(3, 1, Amount("wood", 2))}, 1);
  std::vector<std::string> heard;
  // The listener notes level and stage as they are when the signal arrives, so an entry of 3/3
  // also proves that the stage was moved up before listeners were told.
  auto record = [&](const char* what) {
    return [&heard, what, expected = generator.get()](Generator& from) {
      EXPECT_EQ(&from, expected);
      heard.push_back(what + std::string(":") + std::to_string(from.CurrentLevel()) + "/" +
                      std::to_string(from.CurrentStage.UpgradeLevel) + (from.Managed ? "/managed" : ""));
    };
  };
  // Connected after Make, so the level set there is not heard.
  engine::Connection stage = generator->StageChanged.Connect(record("stage"));

  economy->Account.insert_or_assign("vimble", 100);
  // Level 2 is still in stage 1, yet it is signalled; a listener that cares only about the stage
  // has to compare it itself.
  ASSERT_TRUE(generator->Upgrade(0));
  generator->SetCurrentLevel(3);
  generator->SetManaged(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"stage:2/1", "stage:3/3"})) << "automation is no stage";

  heard.clear();
  economy->Account.insert_or_assign("vimble", 0);
  EXPECT_FALSE(generator->Upgrade(0));
  EXPECT_TRUE(heard.empty()) << "a refused upgrade changes nothing";
}

TEST_F(GeneratorBench, BuyingTheFirstLevelIsReportedOnce) {
  economy->Account.insert_or_assign("vimble", 1000);
  auto stick = Make("stick", {Stage(1, 1, Amount("stick", 1), {}, 10, 1.0f)}, 0);
  EXPECT_TRUE(stick->Upgrade(0));
  EXPECT_TRUE(stick->Upgrade(0));
  auto bulk = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, 0);
  // The two stick levels took 20, so 5 % of the remaining 980 is 49 and four levels at 10 fit.
  // This purchase goes from 0 past level 1 and adds no line to the file.
  EXPECT_TRUE(bulk->Upgrade(0.05f));
  EXPECT_EQ(bulk->CurrentLevel(), 4) << "four levels from 0 in one purchase";

  auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"event\":\"generator_purchase\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"parameters\":{\"id\":\"stick\",\"purchase_order\":0}"), std::string::npos) << lines[0];
}

class GeneratorInTheEditor : public GeneratorBench {
 protected:
  GeneratorInTheEditor() : GeneratorBench(engine::RunsInEditor::Yes) {}
};

TEST_F(GeneratorInTheEditor, ReportsNoPurchase) {
  economy->Account.insert_or_assign("vimble", 1000);
  auto stick = Make("stick", {Stage(1, 1, Amount("stick", 1))}, 0);
  // Outside the editor the same first purchase writes one line.
  EXPECT_TRUE(stick->Upgrade(0));
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(GeneratorBench, AZeroCycleTimeIsReportedByProgress) {
  auto generator = Make("wood", {Stage(1, 0, Amount("wood", 1))}, 1);
  generator->AccumulatedTime = 3;
  LogCapture capture;
  // With a cycle time of 0 the share cannot be computed as time over cycle, so 0 is returned and
  // the error names the generator's id. At 4 s a cycle the same 3 s read 3 / 4 = 0.75.
  EXPECT_EQ(generator->Progress01(), 0);
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Production speed was 0 for wood"});
  generator->CurrentStage.ProductionSpeed = 4;
  EXPECT_EQ(generator->Progress01(), 0.75f);
}

TEST_F(GeneratorBench, PricingEndsEvenForABalanceThatIsNotANumber) {
  auto generator = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.15f)}, 1);
  // Every comparison with NaN is false and no finite price exceeds infinity, so neither balance
  // can end the pricing by itself. The growing price would also overflow to infinity if levels
  // were added without limit, which is why the cost is checked to be finite.
  for (double balance : {std::nan(""), HUGE_VAL}) {
    economy->Account.insert_or_assign("vimble", balance);
    auto [cost, levels] = generator->CalculateCurrentUpgradeCost(1);
    EXPECT_GE(levels, 1);
    EXPECT_TRUE(std::isfinite(cost->Value));
  }
}

// A flat price (Coefficient 1) against a vast balance used to price one level after another
// until the level count ran out, about two billion per call; now one purchase stops at its cap.
TEST_F(GeneratorBench, AFlatPriceAndAVastBalanceBuyAtMostTheCap) {
  constexpr int cap = Generator::MaxLevelsPerPurchase;
  struct Case {
    double Balance;
    int Levels;
    const char* Why;
  };
  // At 10 a level, a balance one price below 10 x cap pays for cap - 1 levels, so the last two
  // rows sit right at the limit and just under it.
  const Case cases[] = {
      {1e300, cap, "the hostile balance"},
      {HUGE_VAL, cap, "an infinite balance never stops a flat price by itself"},
      {std::nan(""), cap, "nor does a balance that is not a number"},
      {10.0 * cap, cap, "exactly the cap fits"},
      {10.0 * cap - 10, cap - 1, "below the cap the balance decides, as before"},
  };
  for (const Case& c : cases) {
    auto generator = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, 1);
    economy->Account.insert_or_assign("vimble", c.Balance);
    auto [cost, levels] = generator->CalculateCurrentUpgradeCost(1);
    EXPECT_EQ(levels, c.Levels) << c.Why;
    EXPECT_EQ(cost->Value, 10.0 * c.Levels) << c.Why;
  }
  economy->Account.insert_or_assign("vimble", 1e300);
  // The same limit holds for a real purchase, which raises the level by the cap and no more.
  auto generator = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, 1);
  EXPECT_TRUE(generator->Upgrade(1));
  EXPECT_EQ(generator->CurrentLevel(), 1 + cap);
}

// Purchases stop while one more could pass the highest level, so a level never overflows
// (a save holding a higher one is refused on import).
TEST_F(GeneratorBench, PurchasesStopBeforeTheHighestLevel) {
  constexpr int cap = Generator::MaxLevelsPerPurchase;
  economy->Account.insert_or_assign("vimble", 1e300);
  // Starts exactly one full purchase below the highest level, so buying the cap lands on it.
  auto last = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, Generator::MaximumLevel - cap);
  EXPECT_TRUE(last->Upgrade(1));
  EXPECT_EQ(last->CurrentLevel(), Generator::MaximumLevel);
  // The balance is still vast, as 1e300 does not change in a double when so small an amount is
  // taken off, so the refusal comes from the level alone.
  EXPECT_FALSE(last->CanAffordUpgrade(1));
  EXPECT_FALSE(last->Upgrade(1));
  // From one level higher, a full purchase would end one above the limit. It is refused as a whole
  // and not cut down to the levels that would still fit.
  auto beyond = Make("wood", {Stage(1, 1, Amount("wood", 1), {}, 10, 1.0f)}, Generator::MaximumLevel - cap + 1);
  EXPECT_FALSE(beyond->Upgrade(1)) << "one more purchase of the full count would overflow";
  EXPECT_EQ(beyond->CurrentLevel(), Generator::MaximumLevel - cap + 1);
}

}  // namespace
}  // namespace game
