// CurrencyAccounts: the balances of an Economy, one slot per currency id it has ever seen.
// A slot is a dense number that never changes while the accounts live, so the production
// cycles reach a balance by indexing a vector instead of hashing an id; a currency of the
// sheet gets the slot that equals its Currency::Index when the accounts are opened in
// sheet order, as Economy::Initialize does.
//
// A slot is open (the currency has an account) or closed (no account: it reads as 0 and
// cannot be paid from). Seen from outside, the accounts behave as a map from id to balance
// that keeps the order in which the accounts were opened: walking it visits the open
// accounts in that order, erasing one closes it, and opening it again puts it at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/config/Currency.h"

namespace game {

class CurrencyAccounts {
 public:
  using Slot = std::uint32_t;
  static constexpr Slot NoSlot = UINT32_MAX;

  CurrencyAccounts() = default;
  CurrencyAccounts(std::initializer_list<std::pair<std::string, double>> accounts) { *this = accounts; }
  // Replaces the open accounts and keeps the slots, so that every slot still names its id.
  CurrencyAccounts& operator=(std::initializer_list<std::pair<std::string, double>> accounts);

  // Slots.
  Slot SlotOf(const std::string& id) const {
    auto found = slotOf.find(id);
    return found == slotOf.end() ? NoSlot : found->second;
  }
  // The slot of the id, made (closed) when the id is new.
  Slot MakeSlot(const std::string& id);
  // The slot the record of a sheet currency owns when its Index names it; otherwise the
  // slot of its id, or NoSlot. A copy of a record or one made by hand is found by its id.
  Slot SlotOfRecord(const Currency& currency) const {
    const Slot index = currency.Index;
    if (index < records.size() && records[index].get() == &currency) return index;
    return SlotOf(currency.ID);
  }
  std::size_t SlotCount() const { return ids.size(); }
  const std::string& IdAt(Slot slot) const { return ids[slot]; }
  // The sheet's record of the slot's id, which a deposit marks as ever had; null for an id
  // that the sheet does not know (or before the sheet was known).
  const std::shared_ptr<Currency>& RecordAt(Slot slot) const { return records[slot]; }
  void SetRecord(Slot slot, std::shared_ptr<Currency> record) { records[slot] = std::move(record); }

  bool IsOpen(Slot slot) const { return slot < open.size() && open[slot]; }
  // The balance of an open slot (0 in a closed one).
  double BalanceAt(Slot slot) const { return balances[slot]; }
  double& BalanceAt(Slot slot) { return balances[slot]; }
  // Opens the slot's account at 0 when it has none and returns its balance.
  double& Open(Slot slot);

  // The map seen from outside, in the order the accounts were opened.
  struct Entry {
    const std::string& first;
    double& second;
  };
  struct ConstEntry {
    const std::string& first;
    const double& second;
  };
  template <class Owner, class EntryType>
  class Cursor {
   public:
    Cursor(Owner* owner, std::size_t position) : owner(owner), position(position) {}
    EntryType operator*() const {
      const Slot slot = owner->order[position];
      return {owner->ids[slot], owner->balances[slot]};
    }
    struct Arrow {
      EntryType entry;
      const EntryType* operator->() const { return &entry; }
    };
    Arrow operator->() const { return {**this}; }
    auto& value() const { return owner->balances[owner->order[position]]; }
    Cursor& operator++() {
      ++position;
      return *this;
    }
    std::ptrdiff_t operator-(const Cursor& other) const {
      return static_cast<std::ptrdiff_t>(position) - static_cast<std::ptrdiff_t>(other.position);
    }
    bool operator==(const Cursor& other) const { return position == other.position; }

   private:
    Owner* owner;
    std::size_t position;
  };
  using iterator = Cursor<CurrencyAccounts, Entry>;
  using const_iterator = Cursor<const CurrencyAccounts, ConstEntry>;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, order.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, order.size()}; }
  std::size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  std::size_t count(const std::string& id) const { return IsOpen(SlotOf(id)) ? 1 : 0; }
  iterator find(const std::string& id);
  const_iterator find(const std::string& id) const;
  double& operator[](const std::string& id) { return Open(MakeSlot(id)); }
  void insert_or_assign(const std::string& id, double balance) { Open(MakeSlot(id)) = balance; }
  std::size_t erase(const std::string& id);
  // Closes every account; the slots stay.
  void clear();

  // The same open accounts, in the same order, with the same balances (compared with ==).
  friend bool operator==(const CurrencyAccounts& a, const CurrencyAccounts& b);

 private:
  std::unordered_map<std::string, Slot> slotOf;
  std::vector<std::string> ids;
  std::vector<std::shared_ptr<Currency>> records;
  std::vector<double> balances;
  std::vector<std::uint8_t> open;
  std::vector<Slot> order;  // the open slots, in the order their accounts were opened
};

}  // namespace game
