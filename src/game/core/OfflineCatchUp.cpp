/*
 * Measures an absence by comparing the balances before the span is simulated with those at the
 * time of asking. The constructor must take its snapshot before any step runs, since both the item
 * count and the money value are differences from it. Between slices the work left is held only in
 * the game's accumulator, which RunSlice drains and Done and Progress read.
 */
#include "game/core/OfflineCatchUp.h"

#include <algorithm>
#include <cmath>

#include "game/config/Configurations.h"
#include "game/economy/Economy.h"

namespace game {

namespace {

double SumOfBalances(const Game& game) {
  double sum = 0;
  if (game.Economy) {
    for (const auto& [id, balance] : game.Economy->Account) sum += balance;
  }
  return sum;
}

// What the balances grew by since the snapshot, at sale value (money counted as itself).
double MoneyValueSince(const Game& game, const std::vector<std::pair<std::string, double>>& balancesBefore) {
  if (!game.Economy || !game.Configs) return 0;
  double value = 0;
  for (const auto& [id, before] : balancesBefore) {
    const double made = game.Economy->Get(id) - before;
    // A currency that shrank counts as nothing rather than as a loss, and the negated test drops
    // NaN too.
    if (!(made > 0)) continue;
    if (id == Economy::MoneyCurrency) {
      value += made;
    } else if (auto found = game.Configs->Currencies.find(id); found != game.Configs->Currencies.end() && found->second) {
      value += made * found->second->SellValue;
    }
  }
  return value;
}

}  // namespace

OfflineCatchUp::OfflineCatchUp(Game& game, double secondsAway, float secondsCounted)
    : game(&game), secondsAway(secondsAway), secondsCounted(secondsCounted) {
  sumBefore = SumOfBalances(game);
  if (game.Economy) {
    for (const auto& [id, balance] : game.Economy->Account) balancesBefore.emplace_back(id, balance);
  }
  // A step limit of 0 only adds the span. The accumulator is read back because it may already have
  // held part of a step.
  game.Simulate(static_cast<double>(secondsCounted), Game::TickRate, 0);
  accumulatorAtStart = game.SimulationAccumulator;
}

bool OfflineCatchUp::RunSlice(std::int64_t maxSteps) {
  Game* live = game.Get();
  if (!live) return true;
  stepsRun += live->Simulate(0, Game::TickRate, std::max<std::int64_t>(maxSteps, 0));
  return Done();
}

bool OfflineCatchUp::Done() const {
  const Game* live = game.Get();
  // A remainder shorter than one tick makes no step and stays for later simulation.
  return !live || live->SimulationAccumulator < static_cast<double>(Game::TickRate);
}

float OfflineCatchUp::Progress() const {
  const Game* live = game.Get();
  if (Done() || !live || !(accumulatorAtStart > 0)) return 1;
  // With 100 seconds at the start and 25 left, this gives 0.75.
  return std::clamp(static_cast<float>(1.0 - live->SimulationAccumulator / accumulatorAtStart), 0.0f, 1.0f);
}

double OfflineCatchUp::SumNow() const {
  const Game* live = game.Get();
  return live ? SumOfBalances(*live) : sumBefore;
}

OfflineProgress OfflineCatchUp::Result() const {
  const Game* live = game.Get();
  if (!live) return OfflineProgress{0, secondsAway, secondsCounted, 0};
  const double items = std::floor(SumOfBalances(*live) - sumBefore);
  return OfflineProgress{items, secondsAway, secondsCounted, MoneyValueSince(*live, balancesBefore)};
}

}  // namespace game
