// The saved player state: the save chain, shutdown time first, and the restore of every
// generator's level, progress and automation. Balances are saved and restored by Economy.

#include <cmath>

#include "engine/runtime/Engine.h"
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
  engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  store.SetString(ClosedGameTimeKey, NumberText::RoundTrip(UtcSecondsNow()));
  for (const auto& [id, generator] : Generators) {
    if (!generator) continue;
    store.SetInt(LevelKey(id), generator->CurrentLevel());
    store.SetFloat(ProgressKey(id), generator->AccumulatedTime);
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
  engine::Engine::Current().GetPreferences().Save();
}

void Game::SaveAndWriteInBackground() {
  if (startupFailed) return;
  SavePlayerData();
  engine::Engine::Current().GetPreferences().SaveInBackground();
}

void Game::ApplyPlayerData() {
  const engine::PreferenceStore& store = engine::Engine::Current().GetPreferences();
  for (const auto& [id, handle] : Generators) {
    Generator* generator = handle.Get();
    if (!generator) continue;
    // A save never holds a level below 0, nor a progress that is not a time within the
    // stage's cycle; only damage from outside does. Each such value is mended with one
    // warning: a negative level would price upgrades at next to nothing, and a huge or
    // infinite progress would pay out without end.
    std::int32_t level = store.GetInt(LevelKey(id), generator->CurrentLevel());
    if (level < 0) {
      Krel::LogWarning("The stored level under ", LevelKey(id), " (", level, ") is below 0; it counts as missing");
      level = generator->CurrentLevel();
    }
    generator->SetCurrentLevel(level);
    float progress = store.GetFloat(ProgressKey(id), 0);
    const float cycle = generator->CurrentStage.ProductionSpeed;
    if (!(progress >= 0) || !std::isfinite(progress)) {
      Krel::LogWarning("The stored progress under ", ProgressKey(id), " (", progress, ") is not a time; it counts as 0");
      progress = 0;
    } else if (progress > cycle) {
      Krel::LogWarning("The stored progress under ", ProgressKey(id), " (", progress, ") is longer than the cycle of ",
                       cycle, " s; the cycle counts as complete");
      progress = cycle;
    }
    generator->AccumulatedTime = progress;
    // A cycle that had progressed resumes with its inputs counted as paid.
    generator->Crafting = generator->AccumulatedTime > 0;
    if (!generator->Managed) generator->SetManaged(store.GetInt(ManagedKey(id), 0) > 0);
  }
}

}  // namespace game
