#include "game/bot/Bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/TextAsset.h"
#include "game/config/Configurations.h"
#include "game/world/World.h"
#include "game/world/Generator.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"

namespace game {

namespace {

constexpr std::string_view MoneyId = Economy::MoneyCurrency;

// Money with at most two decimals and no trailing zeros ("0.##"). The number is first taken
// to 15 significant digits and then rounded half away from zero, as spreadsheet tools print
// it, so 1.005 shows as 1.01 even though the double just below 1.005 is what is stored.
std::string FormatAtMostTwoDecimals(double value) {
  if (!std::isfinite(value)) return Krel::MakeLogString(value);
  char scientific[40];
  std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(value));
  // "d.dddddddddddddde+XX": fifteen digits and the power of ten of the first.
  std::string digits;
  digits += scientific[0];
  digits.append(scientific + 2, 14);
  int exponent = std::atoi(scientific + 17);
  if (exponent < 0) {
    digits.insert(0, static_cast<size_t>(-exponent), '0');
    exponent = 0;
  }
  size_t integerDigits = static_cast<size_t>(exponent) + 1;
  const size_t kept = integerDigits + 2;
  if (digits.size() < kept + 1) digits.append(kept + 1 - digits.size(), '0');
  const bool roundUp = digits[kept] >= '5';
  digits.resize(kept);
  if (roundUp) {
    size_t i = kept;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++integerDigits;
      }
    }
  }
  std::string whole = digits.substr(0, integerDigits);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string fraction = digits.substr(integerDigits);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = (value < 0 && (whole != "0" || !fraction.empty())) ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace

Bot::Bot(World& owner) : world(owner) {
  rosterLoaded = world.RosterLoaded.Connect(engine::Ref<Bot>(this), [](Bot& bot) { bot.LearnRoster(); });
  keptGoods.reserve(3);
  // Room for the decisions of a long run, so that recording them seldom reaches the allocator.
  events.reserve(4096);
}

void Bot::Toggle() {
  Enabled = !Enabled;
  Krel::Log("Bot: ", Enabled);
}

void Bot::RefreshUpgradeOrder() {
  // The roster frees every generator when it is rebuilt, so one live entry means all are.
  if (!rosterOrder.empty() && rosterOrder.front()) return;
  rosterOrder.clear();
  upgradeOrder.clear();
  money.Reset();
  for (const auto& [id, handle] : world.Generators) {
    if (!handle) continue;
    rosterOrder.push_back(handle);
    if (id == MoneyId) money = handle;
  }
  moneyRecord.reset();
  if (!world.Configs) return;
  if (auto record = world.Configs->Currencies.find(Economy::MoneyCurrency); record != world.Configs->Currencies.end()) {
    moneyRecord = record->second;
  }
  const std::vector<std::string>& ordered = world.Configs->OrderedGenerators;
  for (auto id = ordered.rbegin(); id != ordered.rend(); ++id) {
    auto found = world.Generators.find(*id);
    // Both lists come from the same sheet; an id without a generator is simply passed by.
    if (found != world.Generators.end() && found->second) upgradeOrder.push_back(found->second);
  }
  purchasePlayTimes.reserve(purchasePlayTimes.size() + rosterOrder.size());
  levellingRates.reserve(upgradeOrder.size());
  levellingPrices.reserve(upgradeOrder.size());
  manualCrafters.reserve(rosterOrder.size());
  manualKnown = false;
  nextToBuyKnown = false;
  levellingIdle = false;
}

void Bot::Record(BotEventKind kind, const std::string& id, std::int32_t level, double price, double balanceBefore,
                 double incomeBefore) {
  events.push_back({stepsRun, GameSeconds(), kind, id, level, price, balanceBefore, incomeBefore});
}

double Bot::GameSeconds() const {
  return static_cast<double>(stepsRun) * static_cast<double>(World::TickRate) + timeAway;
}

int Bot::CountOwnedGenerators() const {
  int owned = 0;
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (generator && generator->CurrentLevel() > 0) ++owned;
  }
  return owned;
}

double Bot::Money(const Economy& economy) const {
  static const std::string moneyId = Economy::MoneyCurrency;
  return moneyRecord ? economy.Get(*moneyRecord) : economy.Get(moneyId);
}

void Bot::Run(float time) {
  if (!Enabled) return;
  game::Economy* economy = world.Economy.Get();
  if (!economy) return;
  RefreshUpgradeOrder();

  const Generator* moneyGenerator = money.Get();
  if (Play == BotPlay::Player || Play == BotPlay::Greedy) {
    PlayAsPerson(*economy, time, moneyGenerator);
    ++stepsRun;
    return;
  }

  // The next generator to buy: the first one not owned, in roster order. Only a level can
  // change which one that is.
  const std::uint64_t version = economy->GeneratorsVersion();
  if (!nextToBuyKnown || nextToBuyVersion != version) {
    nextToBuy.Reset();
    for (const engine::Ref<Generator>& handle : rosterOrder) {
      Generator* generator = handle.Get();
      if (generator && generator->CurrentLevel() == 0 && generator != moneyGenerator) {
        nextToBuy = handle;
        break;
      }
    }
    nextToBuyKnown = true;
    nextToBuyVersion = version;
  }
  Generator* next = nextToBuy.Get();

  bool saving = false;
  if (next) {
    // One pricing serves the purchase test (it is what CanAffordUpgrade(0) prices) and, when
    // nothing is bought, the saving test. A stage without a price is priced twice, so that
    // its error line shows as often as ever.
    Generator::UpgradePrice price = next->PriceUpgrade(0);
    if (price.Currency && economy->Has(*price.Currency, price.Value)) {
      const double balance = Money(*economy);
      const double paid = price.Value;
      // Its row shows on the main screen as after the player's own purchase (the game's
      // GeneratorOwned); without a main screen (a headless balance run) nobody listens.
      next->Upgrade(0);
      purchasePlayTimes.push_back({static_cast<double>(totalPlayTime), balance, CountOwnedGenerators(), GameSeconds()});
      Record(BotEventKind::Generator, next->Id(), next->CurrentLevel(), paid, balance);
      price = next->PriceUpgrade(0);
    } else if (!price.Currency) {
      price = next->PriceUpgrade(0);
    }
    // Once most of the next price is there, levelling would only push the purchase back.
    // Zero money over a zero price is not a number and counts as saving too.
    const double ratio = Money(*economy) / price.Value;
    saving = std::isnan(ratio) || ratio >= static_cast<double>(SavingThreshold);
  }

  if (!saving && !LevellingWouldBuyNothing(*economy)) LevelGenerators(*economy, moneyGenerator);

  timeSinceSold += time;
  totalPlayTime += time;
  if (timeSinceSold > SaleInterval) {
    timeSinceSold = 0;
    SellStocks(*economy, moneyGenerator);
  }
  if (Play == BotPlay::WholeLoop) PlayWholeLoop(*economy, time, saving);
  ++stepsRun;
}

void Bot::SellStocks(Economy& economy, const Generator* moneyGenerator) {
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (!generator || generator->CurrentLevel() <= 0 || generator == moneyGenerator) continue;
    // Every play but the original keeps the goods that the manager it waits for costs, as a
    // player would.
    if (Play != BotPlay::Classic && KeptForManager(generator->Id())) continue;
    // A sale that runs by itself already sells the surplus, and keeps what the chain needs.
    if (Sales && Sales->IsOn(generator->Id())) continue;
    economy.SellCurrency(generator->Id());
  }
}

void Bot::LevelGenerators(Economy& economy, const Generator* moneyGenerator) {
  levellingRates.clear();
  levellingPrices.clear();
  bool bought = false;
  bool pricesFixed = true;
  // Later sheet rows first: they are the ones that consume what earlier rows make.
  for (const engine::Ref<Generator>& handle : upgradeOrder) {
    Generator* generator = handle.Get();
    if (!generator || generator->CurrentLevel() <= 0 || generator == moneyGenerator) continue;
    const CurrencyValue* output = generator->CurrentStage.CraftingOutput.get();
    if (output) {
      const bool positive = output->Currency->Rate > 0;
      levellingRates.push_back({output->Currency, positive});
      if (positive) continue;
    }
    Generator::FixedPrice fixed = generator->PriceOfOneLevelWhateverTheBalance();
    if (fixed.Currency) {
      levellingPrices.push_back({std::move(fixed.Currency), fixed.Value});
    } else {
      pricesFixed = false;
    }
    if (generator->CanAffordUpgrade(0)) {
      generator->Upgrade(0);
      bought = true;
    }
  }
  levellingIdle = !bought && pricesFixed;
  levellingVersion = economy.GeneratorsVersion();
  levellingEconomy = &economy;
}

bool Bot::LevellingWouldBuyNothing(const Economy& economy) const {
  if (!levellingIdle || levellingVersion != economy.GeneratorsVersion() || levellingEconomy.Get() != &economy) {
    return false;
  }
  for (const RateChoice& choice : levellingRates) {
    if ((choice.Output->Rate > 0) != choice.Positive) return false;
  }
  for (const PriceOutOfReach& watch : levellingPrices) {
    // The price is only fixed for a finite balance of at least 0.
    const double balance = economy.Get(*watch.Currency);
    if (!(std::isfinite(balance) && balance >= 0)) return false;
    if (economy.Has(*watch.Currency, watch.Price)) return false;
  }
  return true;
}

std::string Bot::FormatStatsLine(const PurchaseEvent& purchase, bool exactTime) {
  return Krel::MakeLogString(exactTime ? purchase.GameSeconds : purchase.PurchaseTime, ",", purchase.generators, ",",
                             FormatAtMostTwoDecimals(purchase.Balance));
}

std::string Bot::StatsText() const {
  std::string text = std::string(StatsHeader) + "\n";
  const bool exactTime = Play != BotPlay::Classic;
  for (const PurchaseEvent& purchase : purchasePlayTimes) text += FormatStatsLine(purchase, exactTime) + "\n";
  return text;
}

bool Bot::Save(const std::string& path) const {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      Krel::LogError("Bot: cannot write the statistics file ", path, ": cannot make the folder ", folder.string(),
                     " (", error.message(), ")");
      return false;
    }
  }
  if (!engine::WriteTextFile(path, StatsText())) {
    Krel::LogError("Bot: cannot write the statistics file ", path);
    return false;
  }
  return true;
}

}  // namespace game
