// What a saved game holds, in the few figures a player tells saves apart by: the money, how
// many generators are owned and the prestige level. It reads the stored values alone, with
// no content loaded, so a backup can be described without starting the game on it. The
// generators owned are counted as the statistics count them: the money's own crafter, which
// has no row on the screen, is not one the player knows of.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/storage/PreferenceStore.h"

namespace game {

struct SavedGameSummary {
  double Money = 0;
  int GeneratorsOwned = 0;
  int PrestigeLevel = 0;

  static SavedGameSummary Read(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& values);
};

}  // namespace game
