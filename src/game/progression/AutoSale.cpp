/*
 * Sells crafters' stock above what owned crafters need for their next cycle, and keeps which of
 * these sales are bought and switched on. The states sit in one map where a missing id means not
 * bought, and each method that changes the map raises a counter. A frame runs from Update into
 * SellAutomatically, which joins two cached results, the reserves and the products switched on,
 * and sells the difference in whole units; selling everything applies the same rule by currency
 * id. Both caches follow the economy's generators version and the roster size, the product list
 * also the counter, so new code that edits the map must raise it too.
 */
#include "game/progression/AutoSale.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"
#include "game/world/Generator.h"
#include "game/world/World.h"

namespace game {

namespace {

// The product of a generator, or null for one that makes nothing the sheet knows.
const Currency* ProductOf(const Generator& generator) {
  const SharedCurrencyValue& output = generator.CraftingOutput();
  return output ? output->Currency.get() : nullptr;
}

}  // namespace

AutoSale::AutoSale(engine::Ref<game::World> world) : world(std::move(world)) {}

void AutoSale::Initialize() {
  states.clear();
  ++stateChanges;
  game::World* game = world.Get();
  if (!game) return;
  const engine::PreferenceStore& store = game->Store();
  for (const auto& [id, generator] : game->Generators) {
    const std::int32_t stored = store.GetInt(StateKey(id), 0);
    // The range is checked before the cast, so the map only holds named states. A stored 3 or -1
    // leaves the id out, and the next save writes 0 over it unless the sale has been bought by
    // then.
    if (stored < 0 || stored > static_cast<std::int32_t>(State::On)) {
      Krel::LogWarning("The stored automatic sale under ", StateKey(id), " (", stored, ") is none of 0, 1 and 2; it counts as not bought");
      continue;
    }
    // A zero is not entered, so the map stays empty until a sale is bought or granted and
    // SellAutomatically can leave at once.
    if (stored != 0) states[id] = static_cast<State>(stored);
  }
}

void AutoSale::SavePlayerData() {
  const game::World* game = world.Get();
  if (!game) return;
  // Goes over the roster rather than the map, so generators without an entry get an explicit 0 in
  // place of an older stored value.
  for (const auto& [id, generator] : game->Generators) Store(id);
}

void AutoSale::Store(const std::string& generatorId) const {
  if (const game::World* owner = world.Get()) {
    owner->Store().SetInt(StateKey(generatorId), static_cast<std::int32_t>(StateOf(generatorId)));
  }
}

void AutoSale::Reset() {
  std::vector<std::string> known;
  // The ids are copied before the map is cleared because Store reads each state back through
  // StateOf: only with the entry gone does it write 0.
  for (const auto& [id, state] : states) known.push_back(id);
  states.clear();
  ++stateChanges;
  for (const std::string& id : known) Store(id);
}

AutoSale::State AutoSale::StateOf(const std::string& generatorId) const {
  auto found = states.find(generatorId);
  return found == states.end() ? State::NotBought : found->second;
}

// Null when the generator is unknown or has no sheet price. With a sheet price of 10, an output of
// 5 at level 3 and a factor of 0.5, the price is floor(10 * 15 * 0.5) = 75. Level 0 counts as 1,
// and a missing or zero output as one unit per cycle.
SharedCurrencyValue AutoSale::PriceOf(const std::string& generatorId) const {
  const game::World* game = world.Get();
  const Generator* generator = game ? game->FindGenerator(generatorId).Get() : nullptr;
  if (!generator || !generator->Base.AutoSellCost) return nullptr;
  const SharedCurrencyValue& sheet = generator->Base.AutoSellCost;
  // The sheet's price is for each unit one cycle makes, at the crafter's level and with its
  // boosts, so a sale that sells more costs more: always about the same time of its own sales.
  const CurrencyValue* output = generator->CurrentStage.CraftingOutput.get();
  const double perCycle = output && output->Value > 0 ? output->Value * std::max(1, generator->CurrentLevel()) : 1;
  // Whole units, as every price is paid.
  return MakeCurrencyValue(sheet->Currency, std::floor(sheet->Value * perCycle * std::clamp(PriceFactor, 0.0, 1.0)));
}

bool AutoSale::CanBuy(const std::string& generatorId) const {
  const game::World* game = world.Get();
  const Generator* generator = game ? game->FindGenerator(generatorId).Get() : nullptr;
  if (!generator || !generator->PlayerOwns || IsBought(generatorId) || !game->Economy) return false;
  const SharedCurrencyValue price = PriceOf(generatorId);
  return price && game->Economy->Has(*price);
}

bool AutoSale::Buy(const std::string& generatorId) {
  game::World* game = world.Get();
  if (!game || !game->TakesPurchases() || !CanBuy(generatorId)) return false;
  // CanBuy has just found a price that is not null and is held, so the result can be dereferenced.
  // The price does not depend on the sale's state, but it must be taken before anything that
  // changes the level or stage.
  game->Economy->Withdraw(*PriceOf(generatorId));
  states[generatorId] = State::On;
  ++stateChanges;
  game->NotePurchase();
  return true;
}

bool AutoSale::SetOn(const std::string& generatorId, bool on) {
  auto found = states.find(generatorId);
  if (found == states.end()) return false;
  const State wanted = on ? State::On : State::Off;
  if (found->second == wanted) return true;
  // An iterator of this map gives only read access through second; value() is the way to write in
  // place. A switch already in the wanted position returns earlier, so it does not force the
  // product list to be rebuilt.
  found.value() = wanted;
  ++stateChanges;
  return true;
}

// Checks neither ownership nor price, and turns a sale that was switched off back on. The grant
// reaches the store with the next SavePlayerData.
void AutoSale::Grant(const std::string& generatorId) {
  states[generatorId] = State::On;
  ++stateChanges;
}

double AutoSale::ReserveOf(const std::string& currencyId) const {
  game::World* game = world.Get();
  if (!game || !game->Configs) return 0;
  auto currency = game->Configs->Currencies.find(currencyId);
  if (currency == game->Configs->Currencies.end()) return 0;
  const auto& reserves = Reserves(*game);
  auto found = reserves.find(currency->second.get());
  return found == reserves.end() ? 0 : found->second;
}

// Sums inputs over all owned crafters: two that take 3 and 4 of one currency reserve 7. The result
// refers to the member itself, so a later rebuild changes what the caller holds.
const std::unordered_map<const Currency*, double>& AutoSale::Reserves(const game::World& game) const {
  // The inputs follow from the levels and stages alone, so the sums are made again only
  // after one of those changed, not every frame.
  const std::uint64_t version = game.Economy ? game.Economy->GeneratorsVersion() : 0;
  // The roster size is compared too, so a changed number of generators forces new sums even if the
  // version stands still. Without an economy the version is 0 and the size alone decides.
  if (reservesKnown && reservesVersion == version && reservesRoster == game.GeneratorsList.size()) {
    return reserves;
  }
  reserves.clear();
  for (const std::unique_ptr<Generator>& generator : game.GeneratorsList) {
    if (!generator->PlayerOwns) continue;
    for (const SharedCurrencyValue& input : generator->CraftingInputs()) {
      if (input && input->Currency) reserves[input->Currency.get()] += input->Value;
    }
  }
  reservesKnown = true;
  reservesVersion = version;
  reservesRoster = game.GeneratorsList.size();
  return reserves;
}

// A balance of 12.7 with a reserve of 5 gives 7; a balance of 3 with the same reserve gives 0, not
// -2. Money is excluded because it is what sales bring in.
double AutoSale::SurplusOf(const std::string& currencyId) const {
  const game::World* game = world.Get();
  if (!game || !game->Economy || currencyId == Economy::MoneyCurrency) return 0;
  // Whole units only: a fraction left over is kept, since stock is paid in whole units.
  const double surplus = std::floor(game->Economy->Get(currencyId) - ReserveOf(currencyId));
  return surplus > 0 ? surplus : 0;
}

double AutoSale::SellSurplus(const std::string& currencyId, engine::Ref<engine::SceneObject> source) {
  game::World* game = world.Get();
  const double surplus = SurplusOf(currencyId);
  if (!game || !game->Economy || !(surplus > 0)) return 0;
  return game->Economy->SellAmount(currencyId, surplus, std::move(source));
}

double AutoSale::SellAllSurplus(engine::Ref<engine::SceneObject> source) {
  game::World* game = world.Get();
  if (!game) return 0;
  double money = 0;
  for (const std::unique_ptr<Generator>& generator : game->GeneratorsList) {
    const Currency* product = ProductOf(*generator);
    // The surplus is worked out again for each crafter, so a second crafter of the same product
    // starts from the balance the first sale left. The source is copied each time because later
    // sales still need it.
    if (generator->PlayerOwns && product) money += SellSurplus(product->ID, source);
  }
  return money;
}

const std::vector<const Currency*>& AutoSale::ProductsOn(const game::World& game) const {
  const std::uint64_t version = game.Economy ? game.Economy->GeneratorsVersion() : 0;
  if (productsOnKnown && productsOnVersion == version && productsOnRoster == game.GeneratorsList.size() &&
      productsOnStates == stateChanges) {
    return productsOn;
  }
  productsOn.clear();
  for (const std::unique_ptr<Generator>& generator : game.GeneratorsList) {
    const Currency* product = ProductOf(*generator);
    // Money has to be left out here, since SellAutomatically reads balances directly and does not
    // pass through the check in SurplusOf.
    if (generator->PlayerOwns && product && product->ID != Economy::MoneyCurrency && IsOn(generator->Id())) {
      productsOn.push_back(product);
    }
  }
  productsOnKnown = true;
  productsOnVersion = version;
  productsOnRoster = game.GeneratorsList.size();
  productsOnStates = stateChanges;
  return productsOn;
}

double AutoSale::SellAutomatically() {
  game::World* game = world.Get();
  if (!game || !game->Economy || states.empty()) return 0;
  // Every frame, so the products and their reserves are found by their records, not by name.
  const auto& reserve = Reserves(*game);
  double money = 0;
  for (const Currency* product : ProductsOn(*game)) {
    const auto kept = reserve.find(product);
    // The balance is read inside the loop, not cached with the reserves, because it moves with
    // each sale. A product that no owned crafter uses has no reserve entry and is sold down to its
    // fraction.
    const double surplus = std::floor(game->Economy->Get(*product) - (kept == reserve.end() ? 0 : kept->second));
    if (surplus > 0) money += game->Economy->SellAmount(*product, surplus);
  }
  return money;
}

void AutoSale::Update() {
  const game::World* game = world.Get();
  // The check for steady play stands here and not in SellAutomatically, so a direct call can still
  // sell outside it.
  if (!game || !game->InSteadyPlay()) return;
  SellAutomatically();
}

}  // namespace game
