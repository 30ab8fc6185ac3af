// Economy: the player's balance of every currency, and the only place balances change.
// Generators pay their inputs and receive their outputs here, purchases are paid here, and
// a whole stock can be sold for the money currency. Once per frame it recomputes each
// currency's net production rate from the generators' current stages.
//
// Has compares whole units (a balance of 9.5 is enough for 9.7), Withdraw the exact amount;
// callers check with Has, then withdraw without looking at the result.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"
#include "game/economy/CurrencyAccounts.h"
#include "game/economy/Producers.h"

namespace engine {
class SceneObject;
}

namespace game {

class Generator;
class Configurations;

// One sale, as the economy reports it once the money is paid.
struct Sale {
  // The currency sold, its amount and the money it brought.
  const Currency* Sold = nullptr;
  double Amount = 0;
  double Value = 0;
  // Where the sale was made on the screen (the sell button), or empty.
  engine::Ref<engine::SceneObject> Source;
};

class Economy : public engine::Component {
 public:
  // The world the economy belongs to, handed in by the scene; without one (an economy
  // tested on its own) no sheet is known and no rates are summed.
  explicit Economy(engine::Ref<Producers> world = {}) : world(std::move(world)) {}

  using Slot = CurrencyAccounts::Slot;
  // The money currency, which sales pay into.
  static constexpr const char* MoneyCurrency = "vimble";

  CurrencyAccounts Account;

  // Every sale that paid out; the screen starts the money's flight from it.
  engine::Signal<Economy, const Sale&> Sold;

  // Every overload means what the one taking the slot of the currency's ID means. A sheet
  // record finds its slot by its index, which is what the production cycles of an offline
  // catch-up rely on a million times; an ID is hashed once.
  bool Has(const CurrencyValue& value) const { return HasAt(Account.SlotOfRecord(*value.Currency), value.Value); }
  bool Has(const Currency& currency, double amount) const { return HasAt(Account.SlotOfRecord(currency), amount); }
  bool Has(const std::string& currency, double amount) const { return HasAt(Account.SlotOf(currency), amount); }
  bool HasAt(Slot slot, double amount) const {
    if (amount <= 0) return true;
    if (!Account.IsOpen(slot)) return false;
    return std::floor(Account.BalanceAt(slot)) >= std::floor(amount);
  }

  bool Withdraw(const CurrencyValue& value) { return WithdrawAt(Account.SlotOfRecord(*value.Currency), value.Value); }
  bool Withdraw(const Currency& currency, double amount) { return WithdrawAt(Account.SlotOfRecord(currency), amount); }
  bool Withdraw(const std::string& currency, double amount) { return WithdrawAt(Account.SlotOf(currency), amount); }
  bool WithdrawAt(Slot slot, double amount) {
    if (!Account.IsOpen(slot)) return false;
    double& balance = Account.BalanceAt(slot);
    // Written so that a comparison with not-a-number refuses too.
    if (!(balance >= amount)) return false;
    balance -= amount;
    return true;
  }

  double Get(const Currency& currency) const { return GetAt(Account.SlotOfRecord(currency)); }
  double Get(const std::string& currency) const { return GetAt(Account.SlotOf(currency)); }
  double GetAt(Slot slot) const { return Account.IsOpen(slot) ? Account.BalanceAt(slot) : 0; }

  void Deposit(const Currency& currency, double amount) { DepositAt(SlotForDeposit(currency), amount); }
  void Deposit(const std::string& currency, double amount) { DepositAt(MakeSlot(currency), amount); }
  // Opens the slot's account when it has none, adds the amount and marks the sheet's record
  // of the slot's ID as ever had, whatever the amount.
  void DepositAt(Slot slot, double amount);

  // The slot of a record, made for its ID when the accounts have never seen it.
  Slot SlotForDeposit(const Currency& currency) {
    const Slot slot = Account.SlotOfRecord(currency);
    return slot != CurrencyAccounts::NoSlot ? slot : MakeSlot(currency.ID);
  }
  Slot MakeSlot(const std::string& currencyId);

  // Restores every sheet currency's balance and "ever had" flag from the preference store.
  void Initialize();
  // Writes every sheet currency's balance (Get, so 0 without an account) and flag.
  void SavePlayerData();
  // Sets Rate of every currency that some generator makes or consumes: what the crafters
  // that run make and use. An automated crafter always counts; a manual one only while one
  // of its cycles runs, so a good that a manual crafter would use is not shown running
  // short while nobody taps it. The rates follow from the generators' levels, stages,
  // automation and the manual ones' running cycles alone, so they are summed again only
  // after one of those changed (NoteGeneratorChanged, or a manual cycle that started or
  // ended) and written from the last sums otherwise (see RateSums).
  void GameUpdate();
  // Called by a generator of this economy whose level, stage or automation changed.
  void NoteGeneratorChanged(const Generator& generator) {
    ++generatorsVersion;
    if (Producers* owner = world.Get()) owner->NoteRatesChanged(generator);
  }
  // Grows with every such change: equal versions mean no level, stage or automation
  // changed between.
  std::uint64_t GeneratorsVersion() const { return generatorsVersion; }
  // Grows every time GameUpdate sums the rates anew. Between two equal versions every rate
  // a generator makes or consumes has kept its value, and only a write from outside the
  // economy can have changed a currency's Rate.
  std::uint64_t RatesVersion() const { return ratesVersion; }
  // Sells the whole balance of a currency for money, emits Sold and returns the money paid.
  // source is where on the screen the sale was made (the sell button), or empty.
  double SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> source = {});
  // Sells up to amount of a currency's balance (never more than the balance) the same way.
  double SellAmount(const std::string& currencyId, double amount, engine::Ref<engine::SceneObject> source = {});
  // The same for the sheet's record of the currency, found by its index: the automatic sale
  // asks every frame.
  double SellAmount(const Currency& currency, double amount, engine::Ref<engine::SceneObject> source = {});
  // Forgets every balance; nothing is restored, so every balance reads 0 afterwards.
  void ResetAccounts();

  // All the money deposited since this economy woke: sales, money crafters, the time away.
  // Never reset (a prestige clears the balance, not this), and not saved.
  double MoneyReceived() const { return moneyReceived; }
  // What the crafters make per second at sale value, money counted as itself: the sum of
  // every currency's positive Rate. 0 before the rates are first summed.
  double IncomePerSecond() const;

  static std::string AmountKey(const std::string& currencyId) { return currencyId + "_Amount"; }
  static std::string HasHadKey(const std::string& currencyId) { return currencyId + "_HasHad"; }

 private:
  // The sheets of the world, or none.
  Configurations* SheetConfigs() const;

  engine::Ref<Producers> world;
  std::uint64_t generatorsVersion = 0;
  std::uint64_t ratesVersion = 0;
  // The money's slot once it is known; slots never change while the accounts live.
  Slot moneySlot = CurrencyAccounts::NoSlot;
  double moneyReceived = 0;
};

}  // namespace game
