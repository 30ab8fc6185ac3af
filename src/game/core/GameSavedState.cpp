// The saved player state: the save chain, shutdown time first, and the restore of every
// generator's level, progress and automation. Balances are saved and restored by Economy.

#include <algorithm>

#include "engine/storage/PreferenceStore.h"
#include "game/core/Game.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/Krel.h"
#include "game/support/NumberText.h"

namespace game {

void Game::SavePlayerData() {
  engine::PreferenceStore& store = World.Store();
  store.SetString(ClosedGameTimeKey, NumberText::RoundTrip(UtcSecondsNow()));
  for (const auto& [id, generator] : Generators) {
    if (!generator) continue;
    store.SetInt(LevelKey(id), generator->CurrentLevel());
    // A cycle that has run past its end (a purchase that moved to a shorter stage, not yet
    // stepped) is complete, and is saved as such.
    store.SetFloat(ProgressKey(id), std::min(generator->AccumulatedTime, generator->CurrentStage.ProductionSpeed));
    store.SetInt(ManagedKey(id), generator->Managed ? 1 : 0);
  }
  if (Managers) Managers->SavePlayerData();
  if (AutoSale) AutoSale->SavePlayerData();
  if (Prestige) Prestige->SavePlayerData();
  if (Shop) Shop->SavePlayerData();
  if (Achievements) Achievements->SavePlayerData();
  if (Economy) Economy->SavePlayerData();
  if (Statistics) Statistics->SavePlayerData(store);
}

void Game::SaveAndWrite() {
  if (startupFailed) return;
  SavePlayerData();
  World.Store().Save();
}

void Game::SaveAndWriteInBackground() {
  if (startupFailed) return;
  SavePlayerData();
  World.Store().SaveInBackground();
}

void Game::ApplyPlayerData() {
  const engine::PreferenceStore& store = World.Store();
  for (const auto& [id, handle] : Generators) {
    Generator* generator = handle.Get();
    if (!generator) continue;
    // Each stored value has been through the save's rules at the start (SaveKeyRules), so
    // a level and a progress within its level's cycle are all that can be read here.
    generator->SetCurrentLevel(store.GetInt(LevelKey(id), generator->CurrentLevel()));
    const float progress = store.GetFloat(ProgressKey(id), 0);
    generator->AccumulatedTime = progress;
    // A cycle that had progressed resumes with its inputs counted as paid.
    generator->Crafting = generator->AccumulatedTime > 0;
    if (!generator->Managed) generator->SetManaged(store.GetInt(ManagedKey(id), 0) > 0);
  }
}

}  // namespace game
