/*
 * Four vectors indexed by slot hold the accounts and order lists the open ones; opening and
 * closing must change the open flag and order together, because find searches order for any slot
 * flagged open.
 */
#include "game/economy/CurrencyAccounts.h"

#include <algorithm>

namespace game {

CurrencyAccounts& CurrencyAccounts::operator=(std::initializer_list<std::pair<std::string, double>> accounts) {
  clear();
  for (const auto& [id, balance] : accounts) insert_or_assign(id, balance);
  return *this;
}

CurrencyAccounts::Slot CurrencyAccounts::MakeSlot(const std::string& id) {
  // With three ids known, a new one gets slot 3, and all four vectors grow by one.
  auto [found, made] = slotOf.try_emplace(id, static_cast<Slot>(ids.size()));
  if (made) {
    ids.push_back(id);
    records.emplace_back();
    balances.push_back(0);
    open.push_back(0);
  }
  return found->second;
}

double& CurrencyAccounts::Open(Slot slot) {
  if (!open[slot]) {
    open[slot] = 1;
    balances[slot] = 0;
    order.push_back(slot);
  }
  return balances[slot];
}

CurrencyAccounts::iterator CurrencyAccounts::find(const std::string& id) {
  const Slot slot = SlotOf(id);
  // NoSlot fails IsOpen's range check, so an unknown id ends here too.
  if (!IsOpen(slot)) return end();
  return {this, static_cast<std::size_t>(std::find(order.begin(), order.end(), slot) - order.begin())};
}

CurrencyAccounts::const_iterator CurrencyAccounts::find(const std::string& id) const {
  const Slot slot = SlotOf(id);
  if (!IsOpen(slot)) return end();
  return {this, static_cast<std::size_t>(std::find(order.begin(), order.end(), slot) - order.begin())};
}

std::size_t CurrencyAccounts::erase(const std::string& id) {
  const Slot slot = SlotOf(id);
  if (!IsOpen(slot)) return 0;
  open[slot] = 0;
  balances[slot] = 0;
  // Later accounts move up one place: with slots 4, 7, 9 open, erasing 7 puts 9 at position 1.
  order.erase(std::find(order.begin(), order.end(), slot));
  return 1;
}

void CurrencyAccounts::clear() {
  for (Slot slot : order) {
    open[slot] = 0;
    balances[slot] = 0;
  }
  order.clear();
}

bool operator==(const CurrencyAccounts& a, const CurrencyAccounts& b) {
  if (a.size() != b.size()) return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    // Ids are compared, not slots, since two objects may number the same id differently.
    if ((*left).first != (*right).first || !((*left).second == (*right).second)) return false;
  }
  return true;
}

}  // namespace game
