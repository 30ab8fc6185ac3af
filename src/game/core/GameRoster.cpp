// The roster: one runtime generator per generator of the sheet, owned by GeneratorsList
// and found by id through Generators. A new game owns the starting generators at level 1.

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"

namespace game {

bool Game::IsStartingGenerator(const std::string& id) const {
  return std::find(StartingGenerators.begin(), StartingGenerators.end(), id) != StartingGenerators.end();
}

void Game::LoadGenerators() {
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
  Bot.LearnRoster();
  RosterLoaded.Emit();
}

engine::Ref<Generator> Game::FindGenerator(const std::string& id) const {
  auto found = Generators.find(id);
  return found == Generators.end() ? engine::Ref<Generator>() : found->second;
}

bool Game::Purchase(const std::string& generatorId, float currencyConsumptionRatio) {
  Generator* generator = FindGenerator(generatorId).Get();
  if (!generator) {
    engine::Log::Error("Game.Purchase: there is no generator " + generatorId);
    return false;
  }
  return generator->Upgrade(currencyConsumptionRatio);
}

void Game::ResetGenerators() {
  LoadGenerators();
  engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  for (const auto& [id, generator] : Generators) {
    store.SetInt(LevelKey(id), 0);
    store.SetFloat(ProgressKey(id), 0);
    store.SetInt(ManagedKey(id), 0);
  }
  store.Save();
  for (const auto& [id, generator] : Generators) generator->SetCurrentLevel(IsStartingGenerator(id) ? 1 : 0);
}

}  // namespace game
