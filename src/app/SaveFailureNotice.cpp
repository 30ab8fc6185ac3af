/*
 * Compares the store's counts of saves and failed saves with those last seen, and so finds what
 * happened between two calls without the store having to report it.
 */
#include "app/SaveFailureNotice.h"

#include <cstdio>

#include "app/MessageOverlay.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"

namespace app {

void SaveFailureNotice::Follow(const engine::PreferenceStore& store) {
  failedSeen = store.FailedSaveCount();
  savedSeen = store.SaveCount();
  told = false;
}

bool SaveFailureNotice::Check(engine::Engine& engine) {
  const engine::PreferenceStore& store = engine.GetPreferences();
  // Successes are looked at first: if a save got through and another failed since the last call,
  // told is cleared in time for that failure to be shown.
  if (store.SaveCount() != savedSeen) {
    savedSeen = store.SaveCount();
    told = false;
  }
  if (store.FailedSaveCount() == failedSeen) return false;
  failedSeen = store.FailedSaveCount();
  // Written even when the player was told already; several failures between two calls give one
  // line.
  std::fprintf(stderr, "crafter: the game could not be saved: %s\n", store.LastSaveError().c_str());
  if (told) return false;
  ShowNow(engine, store.LastSaveError() + ". The game will try again at the next save.");
  return true;
}

void SaveFailureNotice::ShowNow(engine::Engine& engine, const std::string& why) {
  told = true;
  ShowMessageOverlay(engine.GetScene(), Title, why, MessageKind::Notice);
}

}  // namespace app
