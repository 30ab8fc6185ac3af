// Prestige: the purchase that throws away the player's progress (generators, managers,
// boosts, balances) in exchange for a permanent output multiplier. After n purchases every
// generator makes n + 1 times its sheet output; each purchase replaces the multiplier of
// the one before, so they do not compound.
//
// The level is saved under "PrestigeLevel" and read back at start-up, which records the
// multiplier again. A purchase writes the whole save at once, so a process that ends right
// after it restarts in the state the purchase made.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/config/CurrencyValue.h"

namespace game {

class Prestige : public engine::Component {
 public:
  static constexpr const char* PrestigeLevelKey = "PrestigeLevel";
  // The stat modifier id under which the multiplier is recorded.
  static constexpr const char* ModifierId = "Prestige";

  // Number of purchases made; the scene may give a starting value.
  std::int32_t PrestigeLevel = 0;

  // Reads the stored level and, when it is above 0, records the multiplier on every
  // generator of the roster.
  void Initialize();
  void SavePlayerData();
  // Makes the purchase if every cost is held; otherwise changes nothing.
  void AttemptPurchasePrestige();

 private:
  void RecordMultiplier();

  // The price. Nothing fills it, so the purchase is free; it is checked, never withdrawn,
  // since the balances are cleared by the purchase anyway.
  std::vector<SharedCurrencyValue> PrestigeCosts;
};

}  // namespace game
