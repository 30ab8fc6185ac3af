// Managers: how many managers of each generator's manager list the player has bought, and
// the purchase of the next one. A bought manager pays its costs, records its boosts as the
// stat modifier named after its list (so each manager of a list replaces the one before
// it instead of stacking), and automates its target generator.
//
// The counts are saved under the list id followed by "_ManagerLevel" and restored at start-up
// once the roster exists, together with the boosts of the last manager bought. A reset (the
// prestige purchase) also zeroes the stored counts, so they cannot come back later.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/Manager.h"
#include "game/config/ModificationData.h"

namespace game {

class World;

class Managers : public engine::Component {
 public:
  // The world whose roster the managers act on, handed in by the scene; without one (the
  // managers tested on their own) there are no lists and nothing can be bought.
  explicit Managers(engine::Ref<game::World> world = {}) : world(std::move(world)) {}

  static std::string ManagerLevelKey(const std::string& id) { return id + "_ManagerLevel"; }

  // A manager was bought: the list id and the count bought of it now, after the payment,
  // the boost and the automation.
  engine::Signal<Managers, const std::string&, std::int32_t> ManagerHired;

  // Restores the stored count of every generator in the roster and records the boosts of
  // the last manager bought of each.
  void Initialize();
  // Writes every count held to the preference store (without forcing a write to disk).
  void SavePlayerData();
  // Forgets every count, and stores 0 for each of them.
  void ResetManagers();

  static ModificationData GetModificationData(const Manager& manager);
  // Buys the next manager of the list id. False when the list is all bought, a cost is not
  // held (nothing is paid then), or the list does not exist.
  bool PurchaseManager(const std::string& id);
  // The manager the next purchase for id would buy, or the empty Manager when none is left.
  Manager GetNextManager(const std::string& id) const;

  // The number of managers bought of the list id (0 when none).
  std::int32_t GetManagerLevel(const std::string& id) const;
  const tsl::ordered_map<std::string, std::int32_t>& GetManagerLevels() const { return ManagerLevels; }

 private:
  const std::vector<Manager>* FindList(const std::string& id) const;
  void RecordBoost(const std::string& listId, const Manager& manager);

  engine::Ref<game::World> world;
  tsl::ordered_map<std::string, std::int32_t> ManagerLevels;
};

}  // namespace game
