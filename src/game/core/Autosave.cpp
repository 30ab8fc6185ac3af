#include "game/core/Autosave.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/support/Krel.h"

namespace game {

int Autosave::ReadInterval(const engine::PreferenceStore& store) {
  if (!store.HasKey(IntervalKey)) return DefaultIntervalSeconds;
  const int stored = store.GetInt(IntervalKey, DefaultIntervalSeconds);
  const int interval = std::clamp(stored, MinimumIntervalSeconds, MaximumIntervalSeconds);
  if (interval != stored) {
    Krel::LogWarning("The stored autosave interval (", stored, " s) is outside ", MinimumIntervalSeconds, " to ",
                     MaximumIntervalSeconds, " s; it counts as ", interval, " s");
  }
  return interval;
}

void Autosave::SetIntervalSeconds(int seconds) {
  intervalSeconds = std::clamp(seconds, MinimumIntervalSeconds, MaximumIntervalSeconds);
  engine::Engine& engine = engine::Engine::Current();
  engine.GetPreferences().SetInt(IntervalKey, intervalSeconds);
  lastSaveMonotonic = engine.GetClock().MonotonicSeconds();
}

void Autosave::Awake() {
  engine::Engine& engine = engine::Engine::Current();
  intervalSeconds = ReadInterval(engine.GetPreferences());
  lastSaveMonotonic = engine.GetClock().MonotonicSeconds();
  if (Game* game = Game::Instance.Get()) purchases = game->PurchaseMade.Connect([this] { purchasePending = true; });
}

void Autosave::LateUpdate() {
  Game* game = Game::Instance.Get();
  if (!game || game->StartupFailed()) return;
  const double now = engine::Engine::Current().GetClock().MonotonicSeconds();
  if (purchasePending || now - lastSaveMonotonic >= intervalSeconds) SaveNow();
}

void Autosave::SaveNow() {
  engine::Engine& engine = engine::Engine::Current();
  engine::PreferenceStore& store = engine.GetPreferences();
  purchasePending = false;
  // Counted from the attempt: a disk that refuses the save is tried again an interval later,
  // not in every frame.
  lastSaveMonotonic = engine.GetClock().MonotonicSeconds();
  const int failedBefore = store.FailedSaveCount();
  Game::Instance->SaveAndWrite();
  if (store.FailedSaveCount() != failedBefore) return;
  ++autosaves;
  Saved.Emit();
}

}  // namespace game
