#include "game/progression/Prestige.h"

#include <algorithm>
#include <climits>

#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/StatModifiers.h"

namespace game {

void Prestige::Initialize() {
  // On a first launch the level the scene gave stays; a damaged negative level counts as 0.
  PrestigeLevel = std::max(engine::Engine::Current().GetPreferences().GetInt(PrestigeLevelKey, PrestigeLevel), 0);
  if (PrestigeLevel > 0) RecordMultiplier();
}

void Prestige::SavePlayerData() { engine::Engine::Current().GetPreferences().SetInt(PrestigeLevelKey, PrestigeLevel); }

void Prestige::RecordMultiplier() {
  Game* game = Game::Running();
  if (!game || !game->Stats) return;
  // The two zeros are recorded as 1: the multiplier is the only boost. It saturates, since a
  // damaged store can hold the largest level there is.
  const ModificationData data{0, 0, PrestigeLevel < INT_MAX ? PrestigeLevel + 1 : INT_MAX};
  for (const auto& [id, generator] : game->Generators) {
    game->Stats->ApplyStatModifier(id, ModifierId, data);
  }
}

void Prestige::AttemptPurchasePrestige() {
  Game* running = Game::Running();
  if (!running) return;
  Game& game = *running;
  if (!game.Economy || !game.Stats || !game.Managers) return;
  for (const SharedCurrencyValue& cost : PrestigeCosts) {
    if (cost && !game.Economy->Has(*cost)) return;
  }
  game.Stats->ResetStatMods();
  game.ResetGenerators();
  game.Managers->ResetManagers();
  game.Economy->ResetAccounts();
  if (PrestigeLevel < INT_MAX) ++PrestigeLevel;
  RecordMultiplier();
  // Everything the purchase changed goes to permanent storage together, so a process that
  // ends now never restarts with cleared generators beside old balances.
  game.SaveAndWrite();
  game.PurchaseMade.Emit();
}

}  // namespace game
