/*
 * Builds the summary from one pass over the stored values, which counts generators, and two
 * lookups by key for money and prestige; a value that is absent or of another type adds nothing,
 * so its figure stays 0.
 */
#include "game/core/SavedGameSummary.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Prestige.h"
#include "game/support/NumberText.h"

namespace game {

SavedGameSummary SavedGameSummary::Read(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& values) {
  SavedGameSummary summary;
  // The level keys are the generator's id and a suffix; a generator is owned from level 1 on.
  const std::string levelSuffix = Game::LevelKey("");
  const std::string unseen = Game::LevelKey(Economy::MoneyCurrency);
  for (const auto& [key, value] : values) {
    const auto* level = std::get_if<std::int32_t>(&value);
    // The length test must come before substr: for a key shorter than the suffix the subtraction
    // would wrap and substr would throw.
    if (level && *level > 0 && key.size() > levelSuffix.size() && key != unseen &&
        std::string_view(key).substr(key.size() - levelSuffix.size()) == levelSuffix) {
      ++summary.GeneratorsOwned;
    }
  }
  if (auto money = values.find(Economy::AmountKey(Economy::MoneyCurrency)); money != values.end()) {
    double amount = 0;
    // Parsing into a local keeps a failed or non-finite result out of Money.
    if (const auto* text = std::get_if<std::string>(&money->second);
        text && NumberText::TryParseStoredDouble(*text, amount) && std::isfinite(amount)) {
      summary.Money = amount;
    }
  }
  if (auto prestige = values.find(Prestige::PrestigeLevelKey); prestige != values.end()) {
    // A stored -2 reads as 0.
    if (const auto* level = std::get_if<std::int32_t>(&prestige->second)) summary.PrestigeLevel = std::max(*level, 0);
  }
  return summary;
}

}  // namespace game
