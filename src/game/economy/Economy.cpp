#include "game/economy/Economy.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/support/NumberText.h"

namespace game {

namespace {

Configurations* SheetConfigs() {
  Game* game = Game::Running();
  return game ? game->Configs.Get() : nullptr;
}

// Ids are a few letters long, so a plain comparison beats a call of memcmp.
bool SameId(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The account of a currency in an account map, through the currency's hint when the entry
// at the hinted position still carries the currency's ID; otherwise by a look-up of the ID,
// which sets the hint. End when there is no account.
template <class AccountMap>
auto FindAccount(AccountMap& account, const Currency& currency) -> decltype(account.begin()) {
  const std::size_t hint = currency.AccountHint;
  if (hint < account.size()) {
    auto hinted = account.nth(hint);
    if (SameId(hinted->first, currency.ID)) return hinted;
  }
  auto found = account.find(currency.ID);
  if (found != account.end()) currency.AccountHint = static_cast<std::uint32_t>(found - account.begin());
  return found;
}

// Each call of GameUpdate is one round; a currency whose RateRound is not the current one
// has not been set back to 0 in this round yet. Shared by every Economy, so that two of them
// (tests make several) never take each other's rounds for their own.
std::uint64_t lastRateRound = 0;

}  // namespace

const double* Economy::FindBalance(const Currency& currency) const {
  auto account = FindAccount(Account, currency);
  return account == Account.end() ? nullptr : &account->second;
}

double* Economy::FindBalance(const Currency& currency) {
  auto account = FindAccount(Account, currency);
  return account == Account.end() ? nullptr : &account.value();
}

bool Economy::Has(const Currency& currency, double amount) const {
  if (amount <= 0) return true;
  const double* balance = FindBalance(currency);
  if (!balance) return false;
  return std::floor(*balance) >= std::floor(amount);
}

bool Economy::Withdraw(const Currency& currency, double amount) {
  double* balance = FindBalance(currency);
  if (!balance) return false;
  if (!(*balance >= amount)) return false;
  *balance -= amount;
  return true;
}

double Economy::Get(const Currency& currency) const {
  const double* balance = FindBalance(currency);
  return balance ? *balance : 0;
}

void Economy::Deposit(const Currency& currency, double amount) {
  double* balance = FindBalance(currency);
  if (!balance) {
    auto made = Account.emplace(currency.ID, 0.0).first;
    currency.AccountHint = static_cast<std::uint32_t>(made - Account.begin());
    balance = &made.value();
  }
  *balance += amount;
  MarkEverHad(currency);
}

void Economy::MarkEverHad(const Currency& currency) {
  Configurations* configs = SheetConfigs();
  if (!configs) return;
  auto& records = configs->Currencies;
  // The sheet's record is almost always the very object passed in; a record made elsewhere
  // (a test's) still marks the sheet's record of its ID, as the ID overload does.
  const std::size_t hint = currency.RecordHint;
  if (hint < records.size()) {
    auto hinted = records.nth(hint);
    if (hinted->second.get() == &currency && SameId(hinted->first, currency.ID)) {
      hinted->second->HasEverHad = true;
      return;
    }
  }
  auto record = records.find(currency.ID);
  if (record == records.end()) return;
  if (record->second.get() == &currency) currency.RecordHint = static_cast<std::uint32_t>(record - records.begin());
  record->second->HasEverHad = true;
}

bool Economy::Has(const std::string& currency, double amount) const {
  if (amount <= 0) return true;
  auto account = Account.find(currency);
  if (account == Account.end()) return false;
  return std::floor(account->second) >= std::floor(amount);
}

bool Economy::Withdraw(const std::string& currency, double amount) {
  auto account = Account.find(currency);
  if (account == Account.end()) return false;
  // Written so that a comparison with not-a-number refuses too.
  if (!(account->second >= amount)) return false;
  account.value() -= amount;
  return true;
}

double Economy::Get(const std::string& currency) const {
  auto account = Account.find(currency);
  return account == Account.end() ? 0 : account->second;
}

void Economy::Deposit(const std::string& currency, double amount) {
  auto account = Account.find(currency);
  if (account == Account.end()) account = Account.emplace(currency, 0.0).first;
  account.value() += amount;
  if (Configurations* configs = SheetConfigs()) {
    auto record = configs->Currencies.find(currency);
    if (record != configs->Currencies.end()) record->second->HasEverHad = true;
  }
}

void Economy::Initialize() {
  Configurations* configs = SheetConfigs();
  if (!configs) {
    engine::Log::Error("Economy: no configuration to make accounts from");
    return;
  }
  engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  for (const auto& [id, currency] : configs->Currencies) {
    currency->HasEverHad = store.GetInt(HasHadKey(id), 0) == 1;
    const std::string key = AmountKey(id);
    std::string text = store.GetString(key, "");
    double balance = currency->StartingBalance;
    if (!text.empty() && !NumberText::TryParseStoredDouble(text, balance)) {
      // Only damage from outside can get here; the account still opens, at its start.
      balance = currency->StartingBalance;
      engine::Log::Warning("The stored amount under " + key + " (\"" + text +
                           "\") is not a number; the account starts at its starting balance");
    }
    Account.insert_or_assign(id, balance);
  }
}

void Economy::SavePlayerData() {
  Configurations* configs = SheetConfigs();
  if (!configs) return;
  engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  // Every sheet currency, with or without an account, so that a save after ResetAccounts
  // overwrites the balances from before it.
  for (const auto& [id, currency] : configs->Currencies) {
    store.SetString(AmountKey(id), NumberText::RoundTrip(Get(id)));
    store.SetInt(HasHadKey(id), currency->HasEverHad ? 1 : 0);
  }
}

void Economy::GameUpdate() {
  Game* game = Game::Running();
  if (!game) return;
  // Every currency that some generator makes or consumes starts the round at 0, and then
  // gains and loses the generators' terms in map order. One walk does both: a currency is
  // set back to 0 when the walk first meets it, which is before its first term, so every
  // rate is the same sum, in the same order, as a walk that first cleared them all.
  const std::uint64_t round = ++lastRateRound;
  auto rateOf = [round](Currency& currency) -> double& {
    if (currency.RateRound != round) {
      currency.RateRound = round;
      currency.Rate = 0;
    }
    return currency.Rate;
  };
  for (const auto& [id, handle] : game->Generators) {
    const Generator* generator = handle.Get();
    if (!generator) continue;
    const double level = generator->CurrentLevel();
    const double cycle = static_cast<double>(generator->CurrentStage.ProductionSpeed);
    if (const auto& output = generator->CurrentStage.CraftingOutput) rateOf(*output->Currency) += output->Value * level / cycle;
    for (const SharedCurrencyValue& input : *generator->CurrentStage.CraftingInputs) {
      rateOf(*input->Currency) -= (generator->CurrentLevel() > 0 ? input->Value : 0) / cycle;
    }
  }
}

double Economy::SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> source) {
  Configurations* configs = SheetConfigs();
  if (!configs || configs->Currencies.find(currencyId) == configs->Currencies.end()) {
    engine::Log::Info(currencyId);
    return 0;
  }
  const Currency& currency = *configs->Currencies.at(currencyId);
  if (Account.find(currencyId) == Account.end()) return 0;
  double amount = Get(currencyId);
  if (!Withdraw(currencyId, amount)) return 0;
  double value = amount * currency.SellValue;
  Deposit(MoneyCurrency, value);
  Sold.Emit(Sale{&currency, amount, value, std::move(source)});
  return value;
}

void Economy::ResetAccounts() { Account = tsl::ordered_map<std::string, double>(); }

}  // namespace game
