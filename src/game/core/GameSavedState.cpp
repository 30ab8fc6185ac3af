// The saved player state: the save chain, shutdown time first, and the restore of every
// generator's level, progress and automation. Balances are saved and restored by Economy.

#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/support/NumberText.h"

namespace game {

void Game::SavePlayerData() {
  engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  store.SetString(ClosedGameTimeKey, NumberText::RoundTrip(UtcSecondsNow()));
  for (const auto& [id, generator] : Generators) {
    if (!generator) continue;
    store.SetInt(LevelKey(id), generator->CurrentLevel());
    store.SetFloat(ProgressKey(id), generator->AccumulatedTime);
    store.SetInt(ManagedKey(id), generator->Managed ? 1 : 0);
  }
  if (Managers) Managers->SavePlayerData();
  if (Prestige) Prestige->SavePlayerData();
  if (Economy) Economy->SavePlayerData();
}

void Game::SaveAndWrite() {
  if (startupFailed) return;
  SavePlayerData();
  engine::Engine::Current().GetPreferences().Save();
}

void Game::ApplyPlayerData() {
  const engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  for (const auto& [id, handle] : Generators) {
    Generator* generator = handle.Get();
    if (!generator) continue;
    generator->SetCurrentLevel(store.GetInt(LevelKey(id), generator->CurrentLevel()));
    generator->AccumulatedTime = store.GetFloat(ProgressKey(id), 0);
    // A cycle that had progressed resumes with its inputs counted as paid.
    generator->Crafting = generator->AccumulatedTime > 0;
    if (!generator->Managed) generator->Managed = store.GetInt(ManagedKey(id), 0) > 0;
  }
}

}  // namespace game
