#include "game/progression/Prestige.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PrestigeShop.h"
#include "game/world/StatModifiers.h"
#include "game/world/World.h"

namespace game {

Prestige::Prestige(engine::Ref<game::World> world) : world(std::move(world)) {}

void Prestige::Initialize() {
  // On a first launch the level the scene gave stays; a damaged negative level counts as 0.
  if (const game::World* owner = world.Get()) {
    PrestigeLevel = std::max(owner->Store().GetInt(PrestigeLevelKey, PrestigeLevel), 0);
  }
  if (PrestigeLevel > 0) RecordMultiplier();
  // Priced now, so that the first step that asks (the bot asks in its steps) allocates
  // nothing; without the sheets there is nothing to price yet.
  const game::World* game = world.Get();
  if (game && game->Configs) RefreshCosts();
}

void Prestige::SavePlayerData() {
  if (const game::World* owner = world.Get()) owner->Store().SetInt(PrestigeLevelKey, PrestigeLevel);
}

void Prestige::RecordMultiplier() {
  const game::World* game = world.Get();
  if (!game || !game->Stats) return;
  // The two zeros are recorded as 1: the multiplier is the only boost. It saturates, since a
  // damaged store can hold the largest level there is.
  const ModificationData data{0, 0, MultiplierAt(PrestigeLevel)};
  for (const auto& [id, generator] : game->Generators) {
    game->Stats->ApplyStatModifier(id, ModifierId, data);
  }
}

std::int32_t Prestige::MultiplierAt(std::int32_t level) { return level < INT_MAX ? level + 1 : INT_MAX; }

int Prestige::NextRunSharePercent(std::int32_t level, double speedUp) {
  const std::int32_t next = level < INT_MAX ? level + 1 : level;
  const double faster = std::isfinite(speedUp) && speedUp >= 1 ? speedUp : 1;
  return static_cast<int>(std::lround(100.0 * MultiplierAt(level) / MultiplierAt(next) / faster));
}

int Prestige::NextRunSharePercent() {
  const game::World* game = world.Get();
  PrestigeShop* shop = game ? game->Shop.Get() : nullptr;
  return NextRunSharePercent(PrestigeLevel, shop ? shop->SpeedUpFor(shop->EarnedByPrestigeNow()) : 1);
}

void Prestige::RefreshCosts() {
  if (pricedForLevel == PrestigeLevel) return;
  pricedForLevel = PrestigeLevel;
  const game::World* game = world.Get();
  const Configurations* configs = game ? game->Configs.Get() : nullptr;
  PrestigeCosts = configs && PrestigeLevel < INT_MAX ? configs->PrestigeCostsFor(PrestigeLevel + 1) : CurrencyValueList{};
}

const CurrencyValueList& Prestige::GetPrestigeCosts() {
  RefreshCosts();
  return PrestigeCosts;
}

bool Prestige::CanAffordPrestige() {
  const game::World* game = world.Get();
  if (!game || !game->Economy) return false;
  for (const SharedCurrencyValue& cost : GetPrestigeCosts()) {
    if (cost && !game->Economy->Has(*cost)) return false;
  }
  return true;
}

bool Prestige::AttemptPurchasePrestige() {
  game::World* running = world.Get();
  // The purchase rebuilds the roster and writes the save, which the game that runs the world does.
  WorldHost* host = running ? running->Host() : nullptr;
  if (!host) return false;
  game::World& game = *running;
  if (!game.Economy || !game.Stats || !game.Managers || !game.TakesPurchases()) return false;
  if (!CanAffordPrestige()) return false;
  // Counted before the run's money goes.
  const double earned = game.Shop ? game.Shop->EarnedByPrestigeNow() : 0;
  game.Stats->ResetStatMods();
  host->ResetGenerators();
  game.Managers->ResetManagers();
  if (game.AutoSale) game.AutoSale->Reset();
  game.Economy->ResetAccounts();
  if (PrestigeLevel < INT_MAX) ++PrestigeLevel;
  RecordMultiplier();
  if (game.Shop) game.Shop->StartNewRun(earned);
  RefreshCosts();
  // Everything the purchase changed goes to permanent storage together, so a process that
  // ends now never restarts with cleared generators beside old balances.
  host->SaveAndWrite();
  game.NotePurchase();
  Prestiged.Emit(PrestigeLevel);
  return true;
}

}  // namespace game
