#include "app/SaveExchange.h"

#include <variant>
#include <vector>

#include "app/OutputFile.h"
#include "app/WindowKeys.h"
#include "engine/BuildConfig.h"
#include "engine/base/Clock.h"
#include "game/config/Configurations.h"
#include "game/core/SavedGameSummary.h"
#include "game/scene/ScreenStyle.h"
#include "game/support/PlayerSettings.h"
#include "game/world/World.h"
#include "game/support/NumberText.h"
#include "game/tutorial/TutorialManager.h"

namespace app {

game::SaveKeyRules KnownSaveKeys(const game::Configurations& configs) {
  game::SaveKeyRules rules = game::SaveKeyRules::ForContent(configs);
  // The tutorial's mark is written as 1 alone; the start reads any value there as finished.
  rules.AddWhole(game::TutorialManager::FinishedTutorialKey, 1, 1);
  // The purchase multiplier reads back only as one of the multiplier button's.
  std::vector<float> multipliers;
  for (const game::style::MultiplierStyle& choice : game::style::UpgradeMultipliers) {
    multipliers.push_back(choice.Multiplier);
  }
  rules.AddFloatChoice(game::PlayerSettings::UpgradeMultiplierKey, std::move(multipliers));
  for (std::size_t index = 0; index < std::size(WindowKeys); ++index) {
    rules.AddWhole(WindowKeys[index], WindowKeyLow[index], WindowKeyHigh[index]);
  }
  return rules;
}

std::string ExportText(const engine::PreferenceStore& store, const engine::Clock& clock, std::string& error) {
  engine::ExportedSave save;
  save.GameVersion = engine::build::Version;
  save.ExportedUtcSeconds = clock.UtcSecondsNow();
  save.Values = store.Values();
  engine::ExportedSave::WriteResult written = save.Write();
  error = written.Error;
  return written.Text;
}

std::string WriteExportFile(const std::string& path, const std::string& text) {
  if (std::string why = WriteOutputFile(path, text); !why.empty()) return "cannot write it: " + why;
  return "";
}

engine::ExportedSave::ReadResult ReadImport(const std::string& text, const game::SaveKeyRules& rules) {
  engine::ExportedSave::ReadResult read = engine::ExportedSave::Read(text);
  if (!read.Ok) return read;
  if (std::string problem = rules.CheckAll(read.Save.Values); !problem.empty()) {
    read.Ok = false;
    read.Error = problem;
  }
  return read;
}

bool ReplaceStoreContents(engine::PreferenceStore& store, const engine::ExportedSave& save, std::string& error) {
  // The store writes all its contents in one transaction, so clearing and filling it in
  // memory and then saving once replaces the save whole or not at all.
  store.WaitForBackgroundSave();
  store.DeleteAll();
  // The key gets a name of its own: clang 14 cannot capture a structured binding in a lambda.
  for (const auto& entry : save.Values) {
    const auto& key = entry.first;
    const auto& value = entry.second;
    std::visit(
        [&store, &key](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, std::int32_t>) {
            store.SetInt(key, held);
          } else if constexpr (std::is_same_v<Held, float>) {
            store.SetFloat(key, held);
          } else {
            store.SetString(key, held);
          }
        },
        value);
  }
  if (store.Save()) return true;
  error = store.LastSaveError();
  return false;
}

namespace {

// A new game owns its starting generators and nothing more (its starting money is no
// progress of the player's).
bool HoldsNoProgress(const game::SavedGameSummary& summary) {
  return summary.PrestigeLevel == 0 && summary.GeneratorsOwned <= static_cast<int>(game::World::StartingGenerators().size());
}

std::string Described(const game::SavedGameSummary& summary) {
  return std::to_string(summary.GeneratorsOwned) + " generators owned, " + game::NumberText::RoundTrip(summary.Money) +
         " money, prestige level " + std::to_string(summary.PrestigeLevel);
}

}  // namespace

std::string WhatAnImportWouldReset(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& current,
                                   const engine::ExportedSave& save) {
  if (current.empty()) return "";
  const game::SavedGameSummary now = game::SavedGameSummary::Read(current);
  if (save.Values.empty()) return "it holds no values at all, and would replace the save (" + Described(now) + ")";
  if (HoldsNoProgress(game::SavedGameSummary::Read(save.Values)) && !HoldsNoProgress(now)) {
    return "it holds no progress, and would reset the save (" + Described(now) + ") to a new game";
  }
  return "";
}

}  // namespace app
