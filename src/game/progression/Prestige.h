// Prestige: the purchase that throws away the player's progress (generators, managers,
// boosts, balances) in exchange for a permanent output multiplier. After n purchases every
// generator makes n + 1 times its sheet output; each purchase replaces the multiplier of
// the one before, so they do not compound. Its price comes from the prestige sheet and grows
// with the level; it is checked, never withdrawn, since the purchase clears the balances.
//
// The level is saved under "PrestigeLevel" and read back at start-up, which records the
// multiplier again. A purchase writes the whole save at once, so a process that ends right
// after it restarts in the state the purchase made.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/CurrencyValue.h"

namespace game {

class World;

class Prestige : public engine::Component {
 public:
  // The world whose progress a purchase throws away, handed in by the scene; without one (a
  // prestige tested on its own) nothing is priced and no purchase is made.
  explicit Prestige(engine::Ref<game::World> world = {});

  static constexpr const char* PrestigeLevelKey = "PrestigeLevel";
  // The stat modifier id under which the multiplier is recorded.
  static constexpr const char* ModifierId = "Prestige";

  // Number of purchases made; the scene may give a starting value.
  std::int32_t PrestigeLevel = 0;

  // A purchase was made and written: the new level. The roster was rebuilt before it.
  engine::Signal<Prestige, std::int32_t> Prestiged;

  // Reads the stored level and, when it is above 0, records the multiplier on every
  // generator of the roster.
  void Initialize();
  void SavePlayerData();
  // Makes the purchase if every cost is held, and says whether it did; otherwise changes nothing.
  bool AttemptPurchasePrestige();

  // The price of the next purchase (empty: it is free), and whether every part of it is held.
  const CurrencyValueList& GetPrestigeCosts();
  bool CanAffordPrestige();
  // The output multiplier in force at a prestige level: level + 1.
  static std::int32_t MultiplierAt(std::int32_t level);
  // The prestige dialog's estimate of the next run, in percent of this run's time, rounded:
  // every price and wait scales with the multiplier and with the crafters' speed, so a run
  // at the multiplier after, with the stars this prestige pays spent on speed in the shop,
  // reaches this run's point in about (now / after) / speed-up of the time.
  int NextRunSharePercent();
  static int NextRunSharePercent(std::int32_t level, double speedUp);

 private:
  void RecordMultiplier();
  // Prices the next level again when the level has moved since the last pricing.
  void RefreshCosts();

  engine::Ref<game::World> world;
  CurrencyValueList PrestigeCosts;
  std::int32_t pricedForLevel = -1;
};

}  // namespace game
