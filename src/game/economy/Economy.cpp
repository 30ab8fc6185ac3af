#include "game/economy/Economy.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "game/config/Configurations.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/effects/CurrencySprayer.h"
#include "game/support/NumberText.h"
#include "game/ui/GameUI.h"

namespace game {

namespace {

Configurations* SheetConfigs() {
  Game* game = Game::Instance.Get();
  return game ? game->Configs.Get() : nullptr;
}

}  // namespace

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

void Economy::Deposit(Currency& currency, double amount) {
  auto account = Account.find(currency.ID);
  if (account == Account.end()) account = Account.emplace(currency.ID, 0.0).first;
  account.value() += amount;
  currency.HasEverHad = true;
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
  Game* game = Game::Instance.Get();
  if (!game) return;
  for (const auto& [id, handle] : game->Generators) {
    const Generator* generator = handle.Get();
    if (!generator) continue;
    if (const auto& output = generator->CurrentStage.CraftingOutput) output->Currency->Rate = 0;
    for (const SharedCurrencyValue& input : *generator->CurrentStage.CraftingInputs) input->Currency->Rate = 0;
  }
  for (const auto& [id, handle] : game->Generators) {
    const Generator* generator = handle.Get();
    if (!generator) continue;
    const double level = generator->CurrentLevel();
    const double cycle = static_cast<double>(generator->CurrentStage.ProductionSpeed);
    if (const auto& output = generator->CurrentStage.CraftingOutput) output->Currency->Rate += output->Value * level / cycle;
    for (const SharedCurrencyValue& input : *generator->CurrentStage.CraftingInputs) {
      input->Currency->Rate -= (generator->CurrentLevel() > 0 ? input->Value : 0) / cycle;
    }
  }
}

double Economy::SellCurrency(const std::string& currencyId, engine::Ref<engine::SceneObject> sprayRoot) {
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
  if (!sprayRoot) return value;
  // The money flies from the sell button to the money counter.
  Game* game = Game::Instance.Get();
  GameUI* ui = game ? game->UI.Get() : nullptr;
  CurrencySprayer* sprayer = game ? game->CurrencySprayer.Get() : nullptr;
  if (sprayer && ui && ui->VimbleSprayLerpTarget) {
    sprayer->Spray(MoneyCurrency, sprayRoot->Position(), ui->VimbleSprayLerpTarget->GetSceneObject().Position(), value);
  }
  return value;
}

void Economy::ResetAccounts() { Account = tsl::ordered_map<std::string, double>(); }

}  // namespace game
