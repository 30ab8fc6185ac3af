#include "game/core/SaveKeyRules.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Autosave.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/AmountNotation.h"
#include "game/support/NumberText.h"
#include "game/support/PlayerSettings.h"

namespace game {

namespace {

constexpr std::int32_t MostWhole = std::numeric_limits<std::int32_t>::max();

const char* TypeWord(const engine::PreferenceStore::Value& value) {
  if (std::holds_alternative<std::int32_t>(value)) return "a whole number";
  if (std::holds_alternative<float>(value)) return "a float";
  return "a text";
}

std::string Shown(double number) {
  if (number == std::floor(number) && std::fabs(number) < 1e15) return std::to_string(static_cast<long long>(number));
  return NumberText::RoundTrip(number);
}

}  // namespace

SaveKeyRules SaveKeyRules::ForContent(const Configurations& configs) {
  SaveKeyRules rules;
  for (const auto& [id, base] : configs.Base_Generators) {
    rules.AddWhole(Game::LevelKey(id), 0, Generator::MaximumLevel);
    rules.AddFloat(Game::ProgressKey(id), 0, std::numeric_limits<float>::max());
    rules.AddWhole(Game::ManagedKey(id), 0, 1);
    rules.AddWhole(AutoSale::StateKey(id), 0, static_cast<std::int32_t>(AutoSale::State::On));
  }
  for (const auto& [id, currency] : configs.Currencies) {
    rules.AddNumberText(Economy::AmountKey(id), 0);
    rules.AddWhole(Economy::HasHadKey(id), 0, 1);
  }
  // A count is kept for every generator, with or without a list of managers to buy.
  for (const auto& [id, base] : configs.Base_Generators) rules.AddWhole(Managers::ManagerLevelKey(id), 0, 0);
  for (const auto& [id, list] : configs.Managers) {
    rules.AddWhole(Managers::ManagerLevelKey(id), 0, static_cast<std::int32_t>(list.size()));
  }
  rules.AddWhole(Prestige::PrestigeLevelKey, 0, MostWhole);
  rules.AddNumberText(PrestigeShop::BalanceKey, 0);
  rules.AddNumberText(PrestigeShop::RunEarningsKey, 0);
  for (const Achievement& goal : configs.Achievements) rules.AddWhole(Achievements::ReachedKey(goal.Id), 0, 1);
  rules.AddNumberText(Achievements::SoldTotalKey, 0);
  for (const ShopBoost& boost : configs.ShopBoosts) rules.AddWhole(PrestigeShop::RankKey(boost.Id), 0, boost.MaxRank);
  // The shutdown time is a UTC time in seconds; any finite one reads (a clock set back
  // before 1970 gives a negative one).
  rules.AddNumberText(Game::ClosedGameTimeKey, -std::numeric_limits<double>::max());
  std::vector<std::string> notations;
  for (Notation notation : {Notation::Letters, Notation::Scientific, Notation::Engineering}) {
    notations.emplace_back(AmountNotation::Key(notation));
  }
  rules.AddChoice(PlayerSettings::NotationKey, std::move(notations));
  rules.AddWhole(PlayerSettings::ReduceMotionKey, 0, 1);
  rules.AddWhole(PlayerSettings::TextSizeKey, PlayerSettings::TextSizes.front(), PlayerSettings::TextSizes.back());
  rules.AddWhole(PlayerSettings::SoundOnKey, 0, 1);
  rules.AddWhole(PlayerSettings::VolumeKey, 0, 100);
  rules.AddFloat(PlayerSettings::UpgradeMultiplierKey, Generator::NextStageRatio, 1);
  rules.AddWhole(Autosave::IntervalKey, Autosave::MinimumIntervalSeconds, Autosave::MaximumIntervalSeconds);
  for (const char* key : {PlayStatistics::SecondsPlayedKey, PlayStatistics::MoneyEarnedKey, PlayStatistics::BestRateKey,
                          PlayStatistics::MinuteSecondsKey}) {
    rules.AddNumberText(key, 0);
  }
  // The game reads the purchases as a whole count; a number of any other form would import
  // and then be thrown away at the next start.
  rules.AddCountText(PlayStatistics::PurchasesKey);
  rules.AddText(PlayStatistics::HistoryKey, [](const std::string& text) {
    std::string problem;
    ProgressHistory::Decode(text, problem);
    return problem;
  });
  return rules;
}

bool SaveKeyRules::ChangesWithTimeAlone(const std::string& key) {
  for (const std::string& suffix : {Economy::AmountKey(""), Economy::HasHadKey(""), Game::ProgressKey("")}) {
    if (key.size() > suffix.size() && key.ends_with(suffix)) return true;
  }
  for (const char* single : {Game::ClosedGameTimeKey, PlayStatistics::SecondsPlayedKey, PlayStatistics::MoneyEarnedKey,
                             PlayStatistics::BestRateKey, PlayStatistics::MinuteSecondsKey, PlayStatistics::HistoryKey}) {
    if (key == single) return true;
  }
  return false;
}

void SaveKeyRules::AddWhole(const std::string& key, std::int32_t low, std::int32_t high) {
  rules[key] = Rule{Kind::Whole, static_cast<double>(low), static_cast<double>(high), {}, {}};
}

void SaveKeyRules::AddFloat(const std::string& key, float low, float high) {
  rules[key] = Rule{Kind::Float, low, high, {}, {}};
}

void SaveKeyRules::AddNumberText(const std::string& key, double low) {
  rules[key] = Rule{Kind::NumberText, low, std::numeric_limits<double>::max(), {}, {}};
}

void SaveKeyRules::AddCountText(const std::string& key) {
  rules[key] = Rule{Kind::CountText, 0, static_cast<double>(std::numeric_limits<std::int64_t>::max()), {}, {}};
}

void SaveKeyRules::AddChoice(const std::string& key, std::vector<std::string> names) {
  rules[key] = Rule{Kind::Choice, 0, 0, std::move(names), {}};
}

void SaveKeyRules::AddText(const std::string& key, std::function<std::string(const std::string&)> problem) {
  rules[key] = Rule{Kind::Text, 0, 0, {}, std::move(problem)};
}

std::string SaveKeyRules::Check(const std::string& key, const engine::PreferenceStore::Value& value) const {
  const auto found = rules.find(key);
  if (found == rules.end()) return "the key \"" + engine::Log::Printable(key) + "\" is not one this game keeps";
  const Rule& rule = found->second;
  const std::string named = "\"" + engine::Log::Printable(key) + "\" ";
  const auto range = [&rule] {
    if (rule.High >= std::numeric_limits<float>::max()) return "at least " + Shown(rule.Low);
    return "from " + Shown(rule.Low) + " to " + Shown(rule.High);
  };
  switch (rule.What) {
    case Kind::Whole: {
      const auto* whole = std::get_if<std::int32_t>(&value);
      if (!whole) return named + "holds " + TypeWord(value) + " where the game keeps a whole number";
      if (*whole < rule.Low || *whole > rule.High) {
        return named + "holds " + std::to_string(*whole) + ", out of its range " + range();
      }
      return "";
    }
    case Kind::Float: {
      const auto* number = std::get_if<float>(&value);
      if (!number) return named + "holds " + TypeWord(value) + " where the game keeps a float";
      if (!std::isfinite(*number) || *number < rule.Low || *number > rule.High) {
        return named + "holds " + NumberText::RoundTrip(*number) + ", out of its range " + range();
      }
      return "";
    }
    case Kind::NumberText: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a number as text";
      double number = 0;
      if (!NumberText::TryParseDouble(*text, number) || !std::isfinite(number)) {
        return named + "holds \"" + *text + "\", which is not a finite number";
      }
      if (number < rule.Low) return named + "holds " + *text + ", out of its range " + range();
      return "";
    }
    case Kind::CountText: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a count as text";
      std::int64_t count = 0;
      const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
      if (error != std::errc() || end != text->data() + text->size() || count < 0) {
        return named + "holds \"" + engine::Log::Printable(*text) + "\", which is not a whole count from 0 to " +
               std::to_string(std::numeric_limits<std::int64_t>::max());
      }
      return "";
    }
    case Kind::Choice: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a name";
      std::string names;
      for (const std::string& name : rule.Names) {
        if (name == *text) return "";
        names += (names.empty() ? "" : ", ") + name;
      }
      return named + "holds \"" + *text + "\", which is none of " + names;
    }
    case Kind::Text: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a text";
      const std::string problem = rule.Problem ? rule.Problem(*text) : "";
      return problem.empty() ? "" : named + "is unreadable: " + problem;
    }
  }
  return "";
}

std::string SaveKeyRules::CheckAll(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& values) const {
  for (const auto& [key, value] : values) {
    if (std::string problem = Check(key, value); !problem.empty()) return problem;
  }
  return "";
}

}  // namespace game
