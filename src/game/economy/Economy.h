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
#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"

namespace game {

class Economy : public engine::Component {
 public:
  // The money currency, which sales pay into.
  static constexpr const char* MoneyCurrency = "vimble";

  tsl::ordered_map<std::string, double> Account;

  bool Has(const CurrencyValue& value) const { return Has(*value.Currency, value.Value); }
  bool Has(const Currency& currency, double amount) const { return Has(currency.ID, amount); }
  bool Has(const std::string& currency, double amount) const;

  bool Withdraw(const CurrencyValue& value) { return Withdraw(*value.Currency, value.Value); }
  bool Withdraw(const Currency& currency, double amount) { return Withdraw(currency.ID, amount); }
  bool Withdraw(const std::string& currency, double amount);

  double Get(const Currency& currency) const { return Get(currency.ID); }
  double Get(const std::string& currency) const;

  // Marks the record itself as ever had: it is the sheet's one record of that id, so this
  // is the same as looking it up, without the look-up at every cycle's end.
  void Deposit(Currency& currency, double amount);
  void Deposit(const std::string& currency, double amount);

  // Restores every sheet currency's balance and "ever had" flag from the preference store.
  void Initialize();
  // Writes every sheet currency's balance (Get, so 0 without an account) and flag.
  void SavePlayerData();
  // Recomputes Rate of every currency that some generator makes or consumes.
  void GameUpdate();
  // Sells the whole balance of a currency for money and returns the money paid. sprayRoot
  // is where the money's flight starts (the sell button), or empty for none.
  double SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> sprayRoot = {});
  // Forgets every balance; nothing is restored, so every balance reads 0 afterwards.
  void ResetAccounts();

  static std::string AmountKey(const std::string& currencyId) { return currencyId + "_Amount"; }
  static std::string HasHadKey(const std::string& currencyId) { return currencyId + "_HasHad"; }
};

}  // namespace game
