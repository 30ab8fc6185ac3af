// An hour of the shipped game gives the very same world whether it runs as one long
// Simulate call, as an offline catch-up runs it in uneven slices over frames, one step at a
// time, as frames run it, or as the plain definition of a step: every generator's Update in roster order, then the bot's
// Run. Every balance, level, cycle progress, flag and bot record is compared exactly
// (doubles with ==): the speed-ups of the simulation (cached account look-ups, remembered
// prices, the steps on flat arrays while the bot is off) must never change a single bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/core/OfflineCatchUp.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/scene/GameScene.h"

namespace {

constexpr double SimulatedSeconds = 3600;

enum class Start { NewGame, LateGame, BoostedLateGame, StarvedLateGame };

// A value of the world under a readable name; bools, ints and floats are held exactly.
struct Reading {
  std::string Name;
  double Value;
};

// A late game as a long-time player has it: levels spread over the stages, most generators
// managed, a few run by hand with a cycle under way (one of them with the next one queued),
// plenty of money and goods, and the rates of a frame already computed.
void MakeLateGame(game::Game& game) {
  int index = 0;
  for (auto& generator : game.GeneratorsList) {
    generator->SetCurrentLevel(5 + (index * 7) % 60);
    generator->Managed = index % 4 != 3;
    ++index;
  }
  auto& account = game.Economy->Account;
  for (auto it = account.begin(); it != account.end(); ++it) it.value() = 1e9 + static_cast<double>(it - account.begin());
  index = 0;
  for (auto& generator : game.GeneratorsList) {
    if (!generator->Managed) {
      generator->Craft();
      generator->AccumulatedTime = 0.85f * generator->CurrentStage.ProductionSpeed;
      if (index % 8 == 3) generator->Craft();  // late in the cycle: queues the next one
    }
    ++index;
  }
  game.Economy->GameUpdate();
}

// The late game after a prestige and with every manager of every list hired, so that every
// stage in force is a boosted one and every level bought re-derives it.
void MakeBoostedLateGame(game::Game& game) {
  // The prestige has a price in the shipped content: it is held first.
  for (const game::SharedCurrencyValue& cost : game.Prestige->GetPrestigeCosts()) {
    if (cost) game.Economy->Account.insert_or_assign(cost->Currency->ID, cost->Value);
  }
  game.Prestige->AttemptPurchasePrestige();
  // The prestige closed every account; they reopen in sheet order, rich enough for every manager.
  for (const auto& [id, currency] : game.Configs->Currencies) game.Economy->Account.insert_or_assign(id, 1e15);
  for (const auto& [id, list] : game.Configs->Managers) {
    for (std::size_t hired = 0; hired < list.size() && game.Managers->PurchaseManager(id); ++hired) {
    }
  }
  MakeLateGame(game);
}

// The late game with the goods nearly gone: the managed generators that need them wait,
// trying to start a cycle in every step, until the generators before them deliver.
void MakeStarvedLateGame(game::Game& game) {
  MakeLateGame(game);
  for (auto it = game.Economy->Account.begin(); it != game.Economy->Account.end(); ++it) {
    if (it->first != game::Economy::MoneyCurrency) it.value() = 3;
  }
}

class World {
 public:
  World(Start start, bool botOn, game::BotPlay play) {
    engine::EngineOptions options;
    options.TimeSource = std::make_shared<engine::FakeClock>();
    options.ContentDirectory = engine::build::ContentDirectory;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    game = game::BuildGameScene(*engineInstance);
    if (!game || game->StartupFailed()) return;
    if (start == Start::LateGame) MakeLateGame(*game);
    if (start == Start::BoostedLateGame) MakeBoostedLateGame(*game);
    if (start == Start::StarvedLateGame) MakeStarvedLateGame(*game);
    game->Bot.Enabled = botOn;
    game->Bot.Play = play;
  }

  bool Started() const { return game && !game->StartupFailed(); }
  game::Game& TheGame() { return *game; }

  std::vector<Reading> Read() const {
    std::vector<Reading> readings;
    auto add = [&](const std::string& name, double value) { readings.push_back({name, value}); };
    for (auto it = game->Economy->Account.begin(); it != game->Economy->Account.end(); ++it) {
      add("balance of " + it->first, it->second);
    }
    add("number of accounts", static_cast<double>(game->Economy->Account.size()));
    for (const auto& generator : game->GeneratorsList) {
      const std::string& id = generator->Id();
      add(id + " level", generator->CurrentLevel());
      add(id + " owned", generator->PlayerOwns);
      add(id + " managed", generator->Managed);
      add(id + " accumulated time", generator->AccumulatedTime);
      add(id + " crafting", generator->Crafting);
      add(id + " queued", generator->Queued);
      add(id + " crafted flag", generator->ConsumeVar_Crafted);
      add(id + " stage", generator->CurrentStage.UpgradeLevel);
      add(id + " cycle time", generator->CurrentStage.ProductionSpeed);
    }
    for (const auto& [id, currency] : game->Configs->Currencies) {
      add(id + " ever had", currency->HasEverHad);
      add(id + " rate", currency->Rate);
    }
    const game::Bot& bot = game->Bot;
    add("bot time since sold", bot.TimeSinceSold());
    add("bot play time", bot.TotalPlayTime());
    add("bot purchases", static_cast<double>(bot.PurchasePlayTimes().size()));
    int purchase = 0;
    for (const auto& event : bot.PurchasePlayTimes()) {
      const std::string name = "bot purchase " + std::to_string(purchase++);
      add(name + " time", event.PurchaseTime);
      add(name + " balance", event.Balance);
      add(name + " generators", event.generators);
    }
    int decision = 0;
    for (const game::BotEvent& event : bot.Events()) {
      const std::string name = "bot event " + std::to_string(decision++) + " (" +
                               game::BotEvent::KindName(event.Kind) + " " + event.Id + ")";
      add(name + " step", static_cast<double>(event.Step));
      add(name + " level", event.Level);
      add(name + " price", event.Price);
      add(name + " balance", event.BalanceBefore);
    }
    add("prestige level", game->Prestige->PrestigeLevel);
    for (const auto& [id, list] : game->Configs->Managers) add(id + " managers hired", game->Managers->GetManagerLevel(id));
    return readings;
  }

 private:
  std::unique_ptr<engine::Engine> engineInstance;
  engine::Ref<game::Game> game;
};

// The number of steps one call of Simulate(seconds) runs from an empty accumulator, and
// what it leaves behind: the step is taken off the accumulator one at a time, in double.
struct StepCount {
  long long Steps = 0;
  double Remainder = 0;
};

StepCount CountSteps(double seconds) {
  const double step = static_cast<double>(game::Game::TickRate);
  StepCount count{0, seconds};
  while (count.Remainder >= step) {
    count.Remainder -= step;
    ++count.Steps;
  }
  return count;
}

struct Case {
  const char* Name;  // the test's name
  Start From;
  bool BotOn;
  const char* Why;
  game::BotPlay Play = game::BotPlay::Classic;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

constexpr Case Cases[] = {
    {"NewGame", Start::NewGame, true,
     "the bot buys, levels and sells from the first step; accounts open as goods arrive"},
    {"LateGame", Start::LateGame, true,
     "every generator owned, cycles ending every few steps, manual and queued cycles, the bot levelling each step"},
    {"BoostedLateGame", Start::BoostedLateGame, true,
     "the late game after a prestige with every manager hired: each level the bot buys re-derives a boosted stage"},
    {"LateGameBotOff", Start::LateGame, false,
     "the steps run on flat arrays; every cycle end and queued cycle goes back to its generator in roster order"},
    {"BoostedLateGameBotOff", Start::BoostedLateGame, false,
     "the flat arrays carry the boosted cycle times of a prestige with every manager hired"},
    {"StarvedLateGameBotOff", Start::StarvedLateGame, false,
     "managed generators wait for goods, start as soon as an earlier generator in the same step delivers them"},
    {"NewGameWholeLoop", Start::NewGame, true,
     "the bot taps the manual crafters, buys their automation and hires managers between its purchases",
     game::BotPlay::WholeLoop},
    {"LateGameWholeLoop", Start::LateGame, true,
     "rich enough for every automation, manager and a prestige: the bot learns the new roster and its boosted stages",
     game::BotPlay::WholeLoop},
};

class SimulationIdentity : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(std::filesystem::path(engine::build::ContentDirectory) / "sheets")) {
      GTEST_SKIP() << "no content/sheets in " << engine::build::ContentDirectory;
    }
  }
  // The games speak through the log; the test keeps them quiet and checks they report no error.
  engine::LogCapture log;
};

TEST_P(SimulationIdentity, OneLongCallEqualsStepByStep) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.Why);
  const StepCount count = CountSteps(SimulatedSeconds);
  ASSERT_GT(count.Steps, 0);

  std::vector<Reading> before;
  std::vector<Reading> inOneCall;
  {
    World world(c.From, c.BotOn, c.Play);
    ASSERT_TRUE(world.Started());
    before = world.Read();
    if (c.From == Start::BoostedLateGame) {
      int boosted = 0;
      for (const auto& generator : world.TheGame().GeneratorsList) {
        const auto& sheet = generator->Base.Stages->at(generator->CurrentStage.UpgradeLevel);
        if (generator->CurrentStage.ProductionSpeed != sheet.ProductionSpeed ||
            generator->CurrentStage.CraftingOutput != sheet.CraftingOutput) {
          ++boosted;
        }
      }
      ASSERT_EQ(boosted, static_cast<int>(world.TheGame().GeneratorsList.size())) << "every stage in force is boosted";
    }
    world.TheGame().Simulate(SimulatedSeconds, game::Game::TickRate);
    EXPECT_EQ(world.TheGame().SimulationAccumulator, count.Remainder);
    inOneCall = world.Read();
  }
  std::vector<Reading> stepByStep;
  {
    World world(c.From, c.BotOn, c.Play);
    ASSERT_TRUE(world.Started());
    for (long long step = 0; step < count.Steps; ++step) {
      world.TheGame().Simulate(game::Game::TickRate, game::Game::TickRate);
    }
    EXPECT_EQ(world.TheGame().SimulationAccumulator, 0.0);
    stepByStep = world.Read();
  }
  std::vector<Reading> inSlices;
  {
    World world(c.From, c.BotOn, c.Play);
    ASSERT_TRUE(world.Started());
    game::OfflineCatchUp catchUp(world.TheGame(), SimulatedSeconds, static_cast<float>(SimulatedSeconds));
    // Slices of every size, from a single step to more than a block of lanes holds.
    const std::int64_t sizes[] = {1, 7, 8, 9, 511, 4093};
    std::size_t slice = 0;
    while (!catchUp.RunSlice(sizes[slice++ % std::size(sizes)])) {
    }
    EXPECT_EQ(catchUp.StepsRun(), count.Steps);
    inSlices = world.Read();
  }
  std::vector<Reading> byDefinition;
  {
    World world(c.From, c.BotOn, c.Play);
    ASSERT_TRUE(world.Started());
    game::Game& game = world.TheGame();
    for (long long step = 0; step < count.Steps; ++step) {
      for (const auto& generator : game.GeneratorsList) generator->Update(game::Game::TickRate);
      game.Bot.Run(game::Game::TickRate);
    }
    byDefinition = world.Read();
  }

  for (const auto* other : {&inSlices, &stepByStep, &byDefinition}) {
    const char* which = other == &inSlices     ? "an offline catch-up in slices"
                        : other == &stepByStep ? "one step at a time"
                                               : "the plain definition of a step";
    ASSERT_EQ(inOneCall.size(), other->size()) << which << " made different numbers of accounts or purchases";
    for (size_t i = 0; i < inOneCall.size(); ++i) {
      ASSERT_EQ(inOneCall[i].Name, (*other)[i].Name) << which;
      EXPECT_EQ(inOneCall[i].Value, (*other)[i].Value) << inOneCall[i].Name << ", against " << which;
    }
  }

  // A run that changed nothing would agree trivially. The readings are matched by name: a
  // prestige closes accounts and the bot's decisions add readings, so places shift.
  std::map<std::string, double> beforeByName;
  for (const Reading& reading : before) beforeByName.emplace(reading.Name, reading.Value);
  int changed = 0;
  for (const Reading& reading : inOneCall) {
    auto found = beforeByName.find(reading.Name);
    if (found == beforeByName.end() || found->second != reading.Value) ++changed;
  }
  EXPECT_GT(changed, 10) << "the hour should have moved balances, progress and the bot";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedContent, SimulationIdentity, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
