#include "game/core/Autosave.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"

namespace game {

Autosave::Autosave(Game& game) : game(&game) {}

int Autosave::ReadInterval(const engine::PreferenceStore& store) {
  if (!store.HasKey(IntervalKey)) return DefaultIntervalSeconds;
  const int stored = store.GetInt(IntervalKey, DefaultIntervalSeconds);
  const int interval = store.GetIntWithin(IntervalKey, DefaultIntervalSeconds, MinimumIntervalSeconds, MaximumIntervalSeconds);
  if (interval != stored) {
    Krel::LogWarning("The stored autosave interval (", stored, " s) is outside ", MinimumIntervalSeconds, " to ",
                     MaximumIntervalSeconds, " s; it counts as ", interval, " s");
  }
  return interval;
}

void Autosave::SetIntervalSeconds(int seconds) {
  intervalSeconds = std::clamp(seconds, MinimumIntervalSeconds, MaximumIntervalSeconds);
  const Game* running = game.Get();
  if (!running) return;
  running->World.Store().SetInt(IntervalKey, intervalSeconds);
  lastSaveMonotonic = running->World.Clock().MonotonicSeconds();
}

void Autosave::Awake() {
  Game* running = game.Get();
  if (!running) return;
  intervalSeconds = ReadInterval(running->World.Store());
  lastSaveMonotonic = running->World.Clock().MonotonicSeconds();
  purchases = running->PurchaseMade.Connect([this] { purchasePending = true; });
}

void Autosave::LateUpdate() {
  const Game* running = game.Get();
  // A save during a catch-up would hold a world halfway to the present; it waits for the end.
  if (!running || !running->InSteadyPlay()) return;
  switch (running->World.Store().CollectBackgroundSave()) {
    case engine::PreferenceStore::BackgroundSave::Saved:
      Announce();
      break;
    case engine::PreferenceStore::BackgroundSave::Running:
      return;  // one save at a time: what is due now goes with the next frame
    case engine::PreferenceStore::BackgroundSave::Failed:  // the window says so; the next save tries again
    case engine::PreferenceStore::BackgroundSave::None:
      break;
  }
  const double now = running->World.Clock().MonotonicSeconds();
  const bool due = now - lastSaveMonotonic >= intervalSeconds;
  if (purchasePending || due) SaveNow(due);
}

void Autosave::SaveNow(bool ofTheInterval) {
  Game& running = *game;
  engine::PreferenceStore& store = running.World.Store();
  purchasePending = false;
  announceWhenWritten = ofTheInterval;
  // Counted from the attempt: a disk that refuses the save is tried again an interval later,
  // not in every frame.
  lastSaveMonotonic = running.World.Clock().MonotonicSeconds();
  const int savedBefore = store.SaveCount();
  running.SaveAndWriteInBackground();
  // What the save holds, for its log line once it is on the disk.
  int levels = 0;
  for (const auto& generator : running.GeneratorsList) levels += generator->CurrentLevel();
  announcement = Krel::MakeLogString("Autosave: saved at ", store.GetString(Game::ClosedGameTimeKey), " with ", levels,
                                     " levels and ", store.GetString(Economy::AmountKey(Economy::MoneyCurrency)), " money");
  // A store that writes on the caller's thread has written already.
  if (store.SaveCount() != savedBefore) Announce();
}

void Autosave::Announce() {
  ++autosaves;
  // One line per autosave in the log says what the save holds, so what a crash kept can be
  // told from what was played after it.
  engine::Log::Info(announcement);
  if (announceWhenWritten) Saved.Emit();
}

}  // namespace game
