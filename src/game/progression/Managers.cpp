/*
 * Tracks how many managers of each list are bought and carries out the next purchase. The count
 * doubles as an index: with 2 bought, entry 2 is the next to buy and entry 1 the one whose boost
 * is in force. Purchase and start-up both pass that boost through RecordBoost to the world's stat
 * modifiers, so Initialize needs the roster, the sheets and the modifiers in place first.
 */
#include "game/progression/Managers.h"

#include <algorithm>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/world/Generator.h"
#include "game/world/World.h"
#include "game/economy/Economy.h"
#include "game/world/StatModifiers.h"
#include "game/support/Krel.h"

namespace game {

// Returns a pointer into the configuration's own lists, not a copy, so it must not be kept past a
// change of them. Null covers a missing world, missing sheets and an unknown id alike.
const std::vector<Manager>* Managers::FindList(const std::string& id) const {
  const game::World* owner = world.Get();
  if (!owner || !owner->Configs) return nullptr;
  const auto& lists = owner->Configs->Managers;
  auto found = lists.find(id);
  return found == lists.end() ? nullptr : &found->second;
}

void Managers::Initialize() {
  const game::World* owner = world.Get();
  if (!owner) return;
  engine::PreferenceStore& store = owner->Store();
  for (const auto& [id, generator] : owner->Generators) {
    std::int32_t level = std::max(store.GetInt(ManagerLevelKey(id), 0), 0);
    if (level > 0) {
      const std::vector<Manager>* list = FindList(id);
      if (!list || list->empty()) {
        // The count stays as stored, so content that brings the list back finds it again.
        Krel::LogWarning("Stored manager count ", level, " for ", id, ", which has no manager list");
      } else {
        if (level > static_cast<std::int32_t>(list->size())) {
          Krel::LogWarning("Stored manager count ", level, " for ", id, " is more than its ", list->size(),
                           " managers; counting all of them as bought");
          level = static_cast<std::int32_t>(list->size());
        }
        // Only the last bought manager is recorded, as its boost replaces the earlier ones. A
        // stored 5 for a list of 3 has become 3 by now, which picks entry 2.
        RecordBoost(id, (*list)[level - 1]);
      }
    }
    // Zeros are entered as well, so saving and resetting later write a key for each generator of
    // the roster.
    ManagerLevels[id] = level;
  }
}

void Managers::SavePlayerData() {
  const game::World* owner = world.Get();
  if (!owner) return;
  engine::PreferenceStore& store = owner->Store();
  for (const auto& [id, level] : ManagerLevels) store.SetInt(ManagerLevelKey(id), level);
}

void Managers::ResetManagers() {
  if (const game::World* owner = world.Get()) {
    // The keys to zero come from the counts, so this must run before they are cleared. Boosts are
    // not removed here; the prestige purchase resets the stat modifiers itself.
    for (const auto& [id, level] : ManagerLevels) owner->Store().SetInt(ManagerLevelKey(id), 0);
  }
  ManagerLevels = {};
}

ModificationData Managers::GetModificationData(const Manager& manager) {
  return {manager.SpeedBoost, manager.CostReduction, manager.ProductionBoost};
}

bool Managers::PurchaseManager(const std::string& id) {
  game::World* owner = world.Get();
  if (!owner || !owner->Economy || !owner->TakesPurchases()) return false;
  const std::vector<Manager>* list = FindList(id);
  if (!list) {
    Krel::LogWarning("No manager list for ", id);
    return false;
  }
  const std::int32_t level = GetManagerLevel(id);
  if (level >= static_cast<std::int32_t>(list->size())) return false;
  const Manager& manager = (*list)[level];
  Generator* target = owner->FindGenerator(manager.GeneratorId).Get();
  if (!target) {
    // Taking the price for a manager that has nothing to act on would only cost the player.
    Krel::LogWarning("Manager ", manager.DisplayName, " of ", id, " acts on ", manager.GeneratorId,
                     ", which is not a generator of the roster");
    return false;
  }

  game::Economy& economy = *owner->Economy;
  // All costs are checked before the first is paid, so a cost that is not held leaves the other
  // balances untouched.
  for (const SharedCurrencyValue& cost : *manager.Costs) {
    if (cost && !economy.Has(*cost)) return false;
  }
  for (const SharedCurrencyValue& cost : *manager.Costs) {
    if (cost) economy.Withdraw(*cost);
  }
  ManagerLevels[id] = level + 1;
  RecordBoost(id, manager);
  target->SetManaged(true);
  owner->NotePurchase();
  // Emitted last, so a listener that asks for the level or the boost finds the purchase complete.
  ManagerHired.Emit(id, level + 1);
  return true;
}

// The list id names the modifier while the manager's own GeneratorId says what it acts on, and the
// two may differ.
void Managers::RecordBoost(const std::string& listId, const Manager& manager) {
  const game::World* owner = world.Get();
  if (owner && owner->Stats) owner->Stats->ApplyStatModifier(manager.GeneratorId, listId, GetModificationData(manager));
}

// Returns a copy. A count kept for a list that no longer exists also ends in the empty Manager.
Manager Managers::GetNextManager(const std::string& id) const {
  const std::vector<Manager>* list = FindList(id);
  const std::int32_t level = GetManagerLevel(id);
  if (list && level < static_cast<std::int32_t>(list->size())) return (*list)[level];
  return Manager{};
}

std::int32_t Managers::GetManagerLevel(const std::string& id) const {
  auto found = ManagerLevels.find(id);
  return found == ManagerLevels.end() ? 0 : found->second;
}

}  // namespace game
