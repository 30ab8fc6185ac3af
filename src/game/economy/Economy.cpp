#include "game/economy/Economy.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Configurations.h"
#include "game/support/NumberText.h"

namespace game {


Economy::Slot Economy::MakeSlot(const std::string& currencyId) {
  const Slot slot = Account.MakeSlot(currencyId);
  if (!Account.RecordAt(slot)) {
    if (Configurations* configs = SheetConfigs()) {
      auto record = configs->Currencies.find(currencyId);
      if (record != configs->Currencies.end()) Account.SetRecord(slot, record->second);
    }
  }
  return slot;
}

void Economy::DepositAt(Slot slot, double amount) {
  Account.Open(slot) += amount;
  if (moneySlot == CurrencyAccounts::NoSlot) moneySlot = Account.SlotOf(MoneyCurrency);
  if (slot == moneySlot && amount > 0) moneyReceived += amount;
  // The record is known from the slot's making on; an ID the sheet did not know then is
  // looked up again, which only a currency from outside the sheet ever costs.
  const std::shared_ptr<Currency>& record = Account.RecordAt(slot);
  if (record) {
    record->HasEverHad = true;
  } else if (const std::shared_ptr<Currency>& found = Account.RecordAt(MakeSlot(Account.IdAt(slot)))) {
    found->HasEverHad = true;
  }
}

void Economy::Initialize() {
  Configurations* configs = SheetConfigs();
  if (!configs) {
    engine::Log::Error("Economy: no configuration to make accounts from");
    return;
  }
  engine::PreferenceStore& store = world->Store();
  for (const auto& [id, currency] : configs->Currencies) {
    currency->HasEverHad = store.GetInt(HasHadKey(id), 0) == 1;
    const std::string key = AmountKey(id);
    std::string text = store.GetString(key, "");
    double balance = currency->StartingBalance;
    if (!text.empty() && !NumberText::TryParseStoredDouble(text, balance)) {
      // Only damage from outside can get here; the account still opens, at its start.
      balance = currency->StartingBalance;
      engine::Log::Warning("The stored amount under " + key + " (\"" + engine::Log::Excerpt(text) +
                           "\") is not a number; the account starts at its starting balance");
    }
    // Made in sheet order on a fresh economy, each slot is the currency's own index.
    const Slot slot = Account.MakeSlot(id);
    Account.SetRecord(slot, currency);
    Account.Open(slot) = balance;
  }
}

void Economy::SavePlayerData() {
  Configurations* configs = SheetConfigs();
  if (!configs) return;
  engine::PreferenceStore& store = world->Store();
  // Every sheet currency, with or without an account, so that a save after ResetAccounts
  // overwrites the balances from before it.
  for (const auto& [id, currency] : configs->Currencies) {
    store.SetString(AmountKey(id), NumberText::RoundTrip(Get(id)));
    store.SetInt(HasHadKey(id), currency->HasEverHad ? 1 : 0);
  }
}

Configurations* Economy::SheetConfigs() const {
  const Producers* owner = world.Get();
  return owner ? owner->Sheets() : nullptr;
}

void Economy::GameUpdate() {
  Producers* owner = world.Get();
  if (owner && owner->SumRates()) ++ratesVersion;
}

double Economy::SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> source) {
  return SellAmount(currencyId, std::numeric_limits<double>::infinity(), std::move(source));
}

double Economy::SellAmount(const std::string& currencyId, double amount, engine::Ref<engine::SceneObject> source) {
  Configurations* configs = SheetConfigs();
  if (!configs || configs->Currencies.find(currencyId) == configs->Currencies.end()) {
    engine::Log::Info(currencyId);
    return 0;
  }
  return SellAmount(*configs->Currencies.at(currencyId), amount, std::move(source));
}

double Economy::SellAmount(const Currency& currency, double amount, engine::Ref<engine::SceneObject> source) {
  const Slot slot = Account.SlotOfRecord(currency);
  if (!Account.IsOpen(slot)) return 0;
  // Written so that not-a-number sells nothing.
  if (!(amount > 0)) return 0;
  const double sold = std::min(amount, GetAt(slot));
  if (!WithdrawAt(slot, sold)) return 0;
  double value = sold * currency.SellValue;
  Deposit(MoneyCurrency, value);
  Sold.Emit(Sale{&currency, sold, value, std::move(source)});
  return value;
}

void Economy::ResetAccounts() { Account.clear(); }

double Economy::IncomePerSecond() const {
  const Configurations* configs = SheetConfigs();
  if (!configs) return 0;
  // Asked every frame (the statistics keep the best rate), so the money is told apart by
  // the length of its ID before any character is compared.
  constexpr std::string_view money = MoneyCurrency;
  double income = 0;
  for (const auto& [id, currency] : configs->Currencies) {
    if (!(currency->Rate > 0)) continue;
    income += currency->Rate * (std::string_view(id) == money ? 1.0 : currency->SellValue);
  }
  return income;
}

}  // namespace game
