// Economy: the player's balance of every currency, and the only place balances change.
// Generators pay their inputs and receive their outputs here, purchases are paid here, and
// a whole stock can be sold for the money currency. Once per frame it recomputes each
// currency's net production rate from the generators' current stages.
//
// Has compares whole units (a balance of 9.5 is enough for 9.7), Withdraw the exact amount;
// callers check with Has, then withdraw without looking at the result.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"

namespace engine {
class SceneObject;
}

namespace game {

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
  // The money currency, which sales pay into.
  static constexpr const char* MoneyCurrency = "vimble";

  tsl::ordered_map<std::string, double> Account;

  // Every sale that paid out; the screen starts the money's flight from it.
  engine::Signal<const Sale&> Sold;

  // The overloads taking a record mean exactly what the ones taking its ID mean; they find
  // the account through the record's hint instead of hashing the ID, which is what the
  // production cycles of an offline catch-up call a million times.
  bool Has(const CurrencyValue& value) const { return Has(*value.Currency, value.Value); }
  bool Has(const Currency& currency, double amount) const;
  bool Has(const std::string& currency, double amount) const;

  bool Withdraw(const CurrencyValue& value) { return Withdraw(*value.Currency, value.Value); }
  bool Withdraw(const Currency& currency, double amount);
  bool Withdraw(const std::string& currency, double amount);

  double Get(const Currency& currency) const;
  double Get(const std::string& currency) const;

  void Deposit(const Currency& currency, double amount);
  void Deposit(const std::string& currency, double amount);

  // Restores every sheet currency's balance and "ever had" flag from the preference store.
  void Initialize();
  // Writes every sheet currency's balance (Get, so 0 without an account) and flag.
  void SavePlayerData();
  // Recomputes Rate of every currency that some generator makes or consumes.
  void GameUpdate();
  // Sells the whole balance of a currency for money, emits Sold and returns the money paid.
  // source is where on the screen the sale was made (the sell button), or empty.
  double SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> source = {});
  // Forgets every balance; nothing is restored, so every balance reads 0 afterwards.
  void ResetAccounts();

  static std::string AmountKey(const std::string& currencyId) { return currencyId + "_Amount"; }
  static std::string HasHadKey(const std::string& currencyId) { return currencyId + "_HasHad"; }

 private:
  // The balance of the currency's account, or null when it has none.
  const double* FindBalance(const Currency& currency) const;
  double* FindBalance(const Currency& currency);
  // Marks the sheet's record of the currency's ID as ever had, as a deposit does.
  void MarkEverHad(const Currency& currency);
};

}  // namespace game
