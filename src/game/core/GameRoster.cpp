// The roster: one runtime generator per generator of the sheet, owned by GeneratorsList
// and found by id through Generators. A new game owns the starting generators at level 1.

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/ui/GameUI.h"

namespace game {

bool Game::IsStartingGenerator(const std::string& id) const {
  return std::find(StartingGenerators.begin(), StartingGenerators.end(), id) != StartingGenerators.end();
}

void Game::LoadGenerators() {
  // The previous generators are freed here, so every Ref to them reads as empty from now on.
  GeneratorsList.clear();
  Generators.clear();
  if (!Configs) return;
  for (const auto& [id, base] : Configs->Base_Generators) {
    const bool starting = IsStartingGenerator(id);
    auto generator = std::make_unique<Generator>();
    generator->Economy = Economy;
    generator->Base = base;
    generator->AccumulatedTime = 0;
    generator->SetCurrentLevel(starting ? 1 : 0);
    generator->Managed = base.AutoManaged;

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
}

bool Game::Purchase(const std::string& generatorId) {
  auto found = Generators.find(generatorId);
  if (found == Generators.end() || !found->second) {
    engine::Log::Error("Game.Purchase: there is no generator " + generatorId);
    return false;
  }
  // The main screen's selected upgrade multiplier; without a screen one level is bought.
  const float multiplier = UI ? UI->CurrentUpgradeMultiplier() : 0;
  return found->second->Upgrade(multiplier);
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
