// The roster's operations under their game names: calls into the World, which owns the
// roster; and the reset of the roster with its saved state.

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"

namespace game {

void Game::LoadGenerators() { World.LoadGenerators(); }

engine::Ref<Generator> Game::FindGenerator(const std::string& id) const { return World.FindGenerator(id); }

int Game::CountShownGeneratorRows() const { return World.CountShownGeneratorRows(); }

bool Game::Purchase(const std::string& generatorId, float currencyConsumptionRatio) {
  Generator* generator = FindGenerator(generatorId).Get();
  if (!generator) {
    engine::Log::Error("Game.Purchase: there is no generator " + generatorId);
    return false;
  }
  return World.Purchase(*generator, currencyConsumptionRatio);
}

void Game::ResetGenerators() {
  LoadGenerators();
  engine::PreferenceStore& store = World.Store();
  for (const auto& [id, generator] : Generators) {
    store.SetInt(LevelKey(id), 0);
    store.SetFloat(ProgressKey(id), 0);
    store.SetInt(ManagedKey(id), 0);
  }
  store.Save();
  for (const auto& [id, generator] : Generators) generator->SetCurrentLevel(game::World::IsStartingGenerator(id) ? 1 : 0);
}

}  // namespace game
