#include "game/world/World.h"

#include <algorithm>

#include "engine/services/Analytics.h"
#include "game/config/Configurations.h"
#include "game/economy/Economy.h"

namespace game {

World::World(engine::PreferenceStore& store, const engine::Clock& clock) : store(store), clock(clock) {}

const std::array<std::string, 2>& World::StartingGenerators() {
  static const std::array<std::string, 2> ids{"wood", Economy::MoneyCurrency};
  return ids;
}

bool World::IsStartingGenerator(const std::string& id) {
  const std::array<std::string, 2>& ids = StartingGenerators();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void World::LoadGenerators() {
  // The previous generators are freed here, so every Ref to them reads as empty from now on.
  GeneratorsList.clear();
  Generators.clear();
  if (!Configs) {
    RosterLoaded.Emit();
    return;
  }
  for (const auto& [id, base] : Configs->Base_Generators) {
    const bool starting = IsStartingGenerator(id);
    auto generator = std::make_unique<Generator>();
    generator->World = this;
    generator->Economy = Economy;
    generator->Base = base;
    generator->AccumulatedTime = 0;
    generator->SetCurrentLevel(starting ? 1 : 0);
    generator->SetManaged(base.AutoManaged);

    // The first stage is in force unconditionally, so a generator that is not owned still
    // has a price and a name; later stages follow the level upwards.
    bool first = true;
    for (const auto& [level, stage] : *generator->Base.Stages) {
      if (first || (stage.UpgradeLevel <= generator->CurrentLevel() &&
                    stage.UpgradeLevel > generator->CurrentStage.UpgradeLevel)) {
        generator->SetCurrentStage(stage);
      }
      first = false;
    }

    Generators.insert_or_assign(id, engine::Ref<Generator>(generator.get()));
    GeneratorsList.push_back(std::move(generator));
  }
  RosterLoaded.Emit();
}

bool World::SumRates() {
  const bool summed = rates.Sum(Generators);
  // Written every frame, so a rate set from outside is overwritten as a new sum would.
  rates.Write();
  return summed;
}

engine::Ref<Generator> World::FindGenerator(const std::string& id) const {
  auto found = Generators.find(id);
  return found == Generators.end() ? engine::Ref<Generator>() : found->second;
}

bool World::Purchase(Generator& generator, float currencyConsumptionRatio) {
  return Purchase(this, generator, currencyConsumptionRatio);
}

bool World::Purchase(World* world, Generator& generator, float currencyConsumptionRatio) {
  if (!generator.CanAffordUpgrade(currencyConsumptionRatio) || (world && !world->TakesPurchases())) return false;
  const Generator::UpgradePrice price = generator.PriceUpgrade(currencyConsumptionRatio);
  generator.Economy->Withdraw(*price.Currency, price.Value);
  const int stageBefore = generator.CurrentStage.UpgradeLevel;
  const bool ownedBefore = generator.PlayerOwns;
  generator.SetCurrentLevel(generator.CurrentLevel() + price.Levels);
  if (generator.CurrentLevel() == 1) {
    const int order = world ? world->CountShownGeneratorRows() : 0;
    engine::Analytics::CustomEvent(Generator::PurchaseEventName, {{"id", generator.Id()}, {"purchase_order", order}});
  }
  if (!world) return true;
  // Whoever bought it, a generator that has just become the player's gets its row from
  // this one signal.
  if (!ownedBefore && generator.PlayerOwns) world->GeneratorOwned.Emit(generator);
  if (generator.CurrentStage.UpgradeLevel > stageBefore) world->MilestoneReached.Emit(generator);
  world->PurchaseMade.Emit();
  return true;
}

}  // namespace game
