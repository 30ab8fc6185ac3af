/*
 * Turns the money a run earns into a balance, and the ranks bought with it into factors the rest
 * of the game applies. FollowEarnings is the one place that adds to the run's earnings: it takes
 * the growth of the economy's total since the last look, so code that reads, saves or resets the
 * earnings calls it first. Ranks sit in a map by boost id, where no entry means rank 0. The effect
 * getters compute from those ranks on demand, while PutInForce pushes generator speeds, the
 * automatic sale's price and automated crafters into the world. The sheet and the roster must
 * therefore be in place before Initialize runs.
 */
#include "game/progression/PrestigeShop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>
#include <utility>

#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/world/StatModifiers.h"
#include "game/world/World.h"
#include "game/support/Krel.h"
#include "game/support/NumberText.h"

namespace game {

namespace {

// A stored amount that is a finite number of at least 0, or 0 with one warning.
double StoredAmount(const engine::PreferenceStore& store, const char* key) {
  const std::string text = store.GetString(key, "");
  if (text.empty()) return 0;
  double value = 0;
  if (!NumberText::TryParseStoredDouble(text, value) || !std::isfinite(value) || value < 0) {
    Krel::LogWarning("The stored amount under ", key, " (\"", engine::Log::Excerpt(text), "\") is not an amount; it counts as 0");
    return 0;
  }
  return value;
}

// A figure as a player reads it in a sentence: at most `digits` significant digits, no
// trailing zeros ("3", "2.5", "27.1").
std::string Figure(double value, int digits) {
  // Default notation turns to an exponent once the whole part needs more than `digits` digits:
  // 1234567 at 6 digits reads "1.23457e+06".
  std::ostringstream text;
  text.precision(digits);
  text << value;
  return text.str();
}

}  // namespace

// The parameter hides the member and has been moved from, hence this->world in the body. The
// callback holds a Ref and tests it at each call, so a shop that is gone leaves prices at factor
// 1.
PrestigeShop::PrestigeShop(engine::Ref<game::World> world) : world(std::move(world)) {
  if (game::World* owner = this->world.Get()) {
    owner->AutomationPriceFactor = [shop = engine::Ref<PrestigeShop>(this)] {
      return shop ? shop->AutomationPriceFactor() : 1.0;
    };
  }
}

const Configurations* PrestigeShop::SheetConfigs() const {
  const game::World* owner = world.Get();
  return owner ? owner->Configs.Get() : nullptr;
}

const ShopBoost* PrestigeShop::Find(const std::string& boostId) const {
  const Configurations* configs = SheetConfigs();
  if (!configs) return nullptr;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.Id == boostId) return &boost;
  }
  return nullptr;
}

void PrestigeShop::Initialize() {
  const game::World* owner = world.Get();
  if (!owner) return;
  const engine::PreferenceStore& store = owner->Store();
  balance = StoredAmount(store, BalanceKey);
  runEarnings = StoredAmount(store, RunEarningsKey);
  // Only ranks above 0 are entered below, so without the clear a second Initialize would keep
  // ranks the store no longer holds.
  ranks.clear();
  if (const Configurations* configs = SheetConfigs()) {
    for (const ShopBoost& boost : configs->ShopBoosts) {
      const std::int32_t rank = store.GetInt(RankKey(boost.Id), 0);
      // A rank out of range is dropped, not clamped: with a MaxRank of 5, a stored 6 leaves the
      // boost at 0.
      if (rank < 0 || rank > boost.MaxRank) {
        Krel::LogWarning("The stored rank under ", RankKey(boost.Id), " (", rank, ") is outside 0 to ", boost.MaxRank,
                         "; it counts as 0");
        continue;
      }
      if (rank > 0) ranks[boost.Id] = rank;
    }
  }
  // Makes the next look at the economy set only the baseline; otherwise money already in its total
  // would be added to the earnings just restored.
  moneySeenKnown = false;
  FollowEarnings();
  PutInForce(false);
}

void PrestigeShop::SavePlayerData() {
  FollowEarnings();
  const game::World* owner = world.Get();
  if (!owner) return;
  engine::PreferenceStore& store = owner->Store();
  store.SetString(BalanceKey, NumberText::RoundTrip(balance));
  store.SetString(RunEarningsKey, NumberText::RoundTrip(runEarnings));
  if (const Configurations* configs = SheetConfigs()) {
    // Ranks of 0 are written too, so a higher rank stored earlier does not come back.
    for (const ShopBoost& boost : configs->ShopBoosts) store.SetInt(RankKey(boost.Id), RankOf(boost.Id));
  }
}

void PrestigeShop::FollowEarnings() {
  const game::World* game = world.Get();
  if (!game || !game->Economy) return;
  const double received = game->Economy->MoneyReceived();
  // A new economy (the content reloaded) counts from 0 again.
  if (!moneySeenKnown || received < moneySeen) {
    moneySeen = received;
    moneySeenKnown = true;
    return;
  }
  // With 100 seen and 130 received, 30 is added; a second call without a deposit adds 0, so
  // calling this often does no harm.
  runEarnings += received - moneySeen;
  moneySeen = received;
}

double PrestigeShop::RunEarnings() {
  FollowEarnings();
  return runEarnings;
}

double PrestigeShop::EarnedByPrestigeNow() {
  const Configurations* configs = SheetConfigs();
  return configs ? configs->Renown.EarnedFor(RunEarnings()) : 0;
}

// Whoever calls this must work out `earned` beforehand, since the run's earnings are cleared here.
// Following before the reset moves the baseline up to now; otherwise deposits of the old run not
// yet followed would count for the new one.
void PrestigeShop::StartNewRun(double earned) {
  AddToBalance(earned);
  FollowEarnings();
  runEarnings = 0;
  PutInForce(true);
}

void PrestigeShop::AddToBalance(double amount) {
  // The negated test also catches not-a-number, which fails every comparison. An infinite amount
  // would make the balance infinite for good.
  if (!(amount > 0) || !std::isfinite(amount)) return;
  balance += amount;
}

std::int32_t PrestigeShop::RankOf(const std::string& boostId) const {
  auto found = ranks.find(boostId);
  return found == ranks.end() ? 0 : found->second;
}

double PrestigeShop::PriceOfNextRank(const std::string& boostId) const {
  const ShopBoost* boost = Find(boostId);
  if (!boost || RankOf(boostId) >= boost->MaxRank) return 0;
  // PriceOfRank takes the ranks already held: 0 for the first purchase, 2 for the third.
  return boost->PriceOfRank(RankOf(boostId));
}

bool PrestigeShop::CanBuy(const std::string& boostId) const {
  const double price = PriceOfNextRank(boostId);
  // A price of 0 means an unknown boost or no rank left, so it has to be refused before the
  // balance is compared.
  return price > 0 && balance >= price;
}

bool PrestigeShop::Buy(const std::string& boostId) {
  if (!CanBuy(boostId)) return false;
  // Paid before the rank goes up, because the price depends on the rank; the other way round would
  // charge for the rank after this one.
  balance -= PriceOfNextRank(boostId);
  ++ranks[boostId];
  PutInForce(true);
  if (game::World* owner = world.Get()) owner->NotePurchase();
  return true;
}

std::string PrestigeShop::EffectText(const ShopBoost& boost, std::int32_t rank) {
  switch (boost.What) {
    case ShopBoost::Kind::TabSpeed: {
      // Ranks add up: an Effect of 2 at rank 3 gives 1 + 2 * 3, shown as x7. The text speaks for
      // this boost alone, whereas SpeedDivisorOf sums all boosts of the tab.
      const auto divisor = static_cast<double>(1 + static_cast<std::int64_t>(boost.Effect) * rank);
      std::string tab = boost.Target;
      if (!tab.empty()) tab[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tab[0])));
      return tab + " crafters work x" + Figure(divisor, 6) + " as fast";
    }
    case ShopBoost::Kind::CheaperAutomation:
      // Each rank cuts what the ranks before it left: an Effect of 0.1 at rank 2 gives 1 - 0.9 *
      // 0.9, so 19% and not 20%.
      return "Automation costs " + Figure(100 * (1 - std::pow(1 - boost.Effect, rank)), 3) + "% less";
    case ShopBoost::Kind::LongerOffline:
      return "Time away counts " + Figure(boost.Effect * rank, 4) + " h longer";
    case ShopBoost::Kind::StartAutomated:
      return rank > 0 ? "Starts every run automated" : "Start every run with it automated";
    case ShopBoost::Kind::EarlierSelling:
      return "Automatic sale costs " + Figure(100 * (1 - std::pow(1 - boost.Effect, rank)), 3) + "% less";
  }
  return "";
}

double PrestigeShop::AutomationPriceFactor() const {
  const Configurations* configs = SheetConfigs();
  double factor = 1;
  if (!configs) return factor;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What == ShopBoost::Kind::CheaperAutomation) factor *= std::pow(1 - boost.Effect, RankOf(boost.Id));
  }
  return factor;
}

// PutInForce copies this into AutoSale, unlike the automation factor, which the world asks for. A
// change of rank shows there only after PutInForce runs.
double PrestigeShop::AutoSalePriceFactor() const {
  const Configurations* configs = SheetConfigs();
  double factor = 1;
  if (!configs) return factor;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What == ShopBoost::Kind::EarlierSelling) factor *= std::pow(1 - boost.Effect, RankOf(boost.Id));
  }
  return factor;
}

float PrestigeShop::ExtraOfflineSeconds() const {
  const Configurations* configs = SheetConfigs();
  double hours = 0;
  if (!configs) return 0;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What == ShopBoost::Kind::LongerOffline) hours += boost.Effect * RankOf(boost.Id);
  }
  // Hours add up across ranks and boosts: 0.5 h at rank 4 is 2 h, returned as 7200 seconds.
  return static_cast<float>(hours * 3600);
}

std::int32_t PrestigeShop::SpeedDivisorOf(const std::string& tab) const {
  const Configurations* configs = SheetConfigs();
  std::int64_t divisor = 1;
  if (!configs) return 1;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What == ShopBoost::Kind::TabSpeed && boost.Target == tab) {
      divisor += static_cast<std::int64_t>(boost.Effect) * RankOf(boost.Id);
    }
  }
  // The sum is kept in 64 bits and capped before it is narrowed, so the result fits 32 bits.
  return static_cast<std::int32_t>(std::min<std::int64_t>(divisor, 1'000'000));
}

// Plays the purchases through on copies of the ranks and the balance; nothing is bought. The
// result is the mean divisor afterwards over the mean now: two tabs at 3 and 1 average 2, and if
// the second rises to 2 the mean is 2.5, a speed-up of 1.25.
double PrestigeShop::SpeedUpFor(double stars) const {
  const Configurations* configs = SheetConfigs();
  if (!configs) return 1;
  struct TabSpeed {
    const ShopBoost* Boost;
    std::int32_t Rank;
  };
  std::vector<TabSpeed> speeds;
  std::vector<std::string> tabs;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What != ShopBoost::Kind::TabSpeed) continue;
    speeds.push_back({&boost, RankOf(boost.Id)});
    if (std::find(tabs.begin(), tabs.end(), boost.Target) == tabs.end()) tabs.push_back(boost.Target);
  }
  if (tabs.empty()) return 1;
  auto meanDivisor = [&] {
    double total = 0;
    for (const std::string& tab : tabs) {
      double divisor = 1;
      for (const TabSpeed& speed : speeds) {
        if (speed.Boost->Target == tab) divisor += speed.Boost->Effect * speed.Rank;
      }
      total += divisor;
    }
    return total / static_cast<double>(tabs.size());
  };
  const double before = meanDivisor();
  double left = balance + (std::isfinite(stars) && stars > 0 ? stars : 0);
  for (;;) {
    TabSpeed* cheapest = nullptr;
    double cheapestPrice = 0;
    for (TabSpeed& speed : speeds) {
      if (speed.Rank >= speed.Boost->MaxRank) continue;
      const double price = speed.Boost->PriceOfRank(speed.Rank);
      // The strict comparison leaves a tie with the boost listed first on the sheet.
      if (!cheapest || price < cheapestPrice) {
        cheapest = &speed;
        cheapestPrice = price;
      }
    }
    // If the cheapest rank is out of reach, so are the others. The loop ends in any case, as each
    // pass raises a rank that was below its MaxRank.
    if (!cheapest || !(cheapestPrice <= left)) break;
    left -= cheapestPrice;
    ++cheapest->Rank;
  }
  return before > 0 ? meanDivisor() / before : 1;
}

void PrestigeShop::PutInForce(bool startOfRun) {
  const game::World* game = world.Get();
  if (!game) return;
  // Only a boost bought is recorded, so a game without one derives its stages as before.
  if (game->Stats) {
    for (const auto& [id, generator] : game->Generators) {
      const std::int32_t divisor = generator ? SpeedDivisorOf(generator->Base.Tab) : 1;
      if (divisor > 1) game->Stats->ApplyStatModifier(id, ModifierId, {divisor, 1, 1});
    }
  }
  if (game->AutoSale) game->AutoSale->PriceFactor = AutoSalePriceFactor();
  // The steps above run at every call, a restart included. Automating crafters waits for a new run
  // or a purchase, so loading a save does not switch them on.
  if (!startOfRun) return;
  const Configurations* configs = SheetConfigs();
  if (!configs) return;
  for (const ShopBoost& boost : configs->ShopBoosts) {
    if (boost.What != ShopBoost::Kind::StartAutomated || RankOf(boost.Id) < 1) continue;
    if (Generator* generator = game->FindGenerator(boost.Target).Get()) generator->SetManaged(true);
  }
}

void PrestigeShop::Update() { FollowEarnings(); }

}  // namespace game
