/*
 * Keeps a table of what each save key may hold, and judges or mends stored values against it.
 * ForContent fills the table from the configured content through the Add functions, one rule per
 * key. Check looks up a key's rule and returns an empty string for a good value, or else a
 * sentence saying what is wrong; CheckAll, CheckKnown and MendStored run it over a whole save. The
 * upper bound of a progress value depends on the level stored beside it, so the whole save is
 * passed along with each value.
 */
#include "game/core/SaveKeyRules.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Autosave.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/world/World.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/AmountNotation.h"
#include "game/support/NumberText.h"
#include "game/support/Krel.h"
#include "game/support/PlayerSettings.h"

namespace game {

namespace {

constexpr std::int32_t MostWhole = std::numeric_limits<std::int32_t>::max();

// Whatever is neither a whole number nor a float is called a text, so a further type in the
// store's value would need its own branch here.
const char* TypeWord(const engine::PreferenceStore::Value& value) {
  if (std::holds_alternative<std::int32_t>(value)) return "a whole number";
  if (std::holds_alternative<float>(value)) return "a float";
  return "a text";
}

// Writes whole values without decimals, so 3600.0 reads "3600", while 0.5 goes through RoundTrip.
// The 1e15 limit keeps the cast to long long in range and sends infinities to RoundTrip; NaN gets
// there too, since it never equals its own floor.
std::string Shown(double number) {
  if (number == std::floor(number) && std::fabs(number) < 1e15) return std::to_string(static_cast<long long>(number));
  return NumberText::RoundTrip(number);
}

}  // namespace

// Order matters where a key is added twice, because the later rule replaces the earlier one.
SaveKeyRules SaveKeyRules::ForContent(const Configurations& configs) {
  SaveKeyRules rules;
  for (const auto& [id, base] : configs.Base_Generators) {
    rules.AddWhole(Game::LevelKey(id), 0, Generator::MaximumLevel);
    std::vector<std::pair<std::int32_t, float>> cycles;
    // The pairs keep the order of Stages, and HighIn relies on that: it takes the first pair as
    // the stage a generator begins in.
    for (const auto& [level, stage] : *base.Stages) cycles.emplace_back(stage.UpgradeLevel, stage.ProductionSpeed);
    rules.AddProgress(Game::ProgressKey(id), Game::LevelKey(id), World::IsStartingGenerator(id) ? 1 : 0,
                      std::move(cycles));
    // ApplyPlayerData reads any value above 0 as managed. Mending to the nearest bound keeps that
    // meaning: 5 becomes 1 and -3 becomes 0.
    rules.AddWhole(Game::ManagedKey(id), 0, 1, Mend::Nearest);
    // On serves as the highest state, so a state numbered above it would be refused until this
    // bound moves.
    rules.AddWhole(AutoSale::StateKey(id), 0, static_cast<std::int32_t>(AutoSale::State::On));
  }
  for (const auto& [id, currency] : configs.Currencies) {
    // The last argument lets an empty balance text pass Check, so it is neither reported nor
    // mended.
    rules.AddNumberText(Economy::AmountKey(id), 0, Mend::Missing, true);
    rules.AddWhole(Economy::HasHadKey(id), 0, 1);
  }
  // A count is kept for every generator, with or without a list of managers to buy; a count
  // above its list's length means all of them. Without a list the count stays as stored, so
  // that content which brings the list back finds it again.
  for (const auto& [id, base] : configs.Base_Generators) {
    rules.AddWhole(Managers::ManagerLevelKey(id), 0, MostWhole, Mend::Nearest);
  }
  // Must run after the loop above, whose open-ended rule it replaces for generators that have a
  // list. With a list of 3 managers, a stored count of 7 is mended to 3.
  for (const auto& [id, list] : configs.Managers) {
    rules.AddWhole(Managers::ManagerLevelKey(id), 0, static_cast<std::int32_t>(list.size()), Mend::Nearest);
  }
  rules.AddWhole(Prestige::PrestigeLevelKey, 0, MostWhole);
  rules.AddNumberText(PrestigeShop::BalanceKey, 0);
  rules.AddNumberText(PrestigeShop::RunEarningsKey, 0);
  for (const Achievement& goal : configs.Achievements) rules.AddWhole(Achievements::ReachedKey(goal.Id), 0, 1);
  rules.AddNumberText(Achievements::SoldTotalKey, 0);
  for (const ShopBoost& boost : configs.ShopBoosts) rules.AddWhole(PrestigeShop::RankKey(boost.Id), 0, boost.MaxRank);
  // The shutdown time is a UTC time in seconds; any finite one reads (a clock set back
  // before 1970 gives a negative one). The offline catch-up says itself when it cannot read it.
  rules.AddNumberText(Game::ClosedGameTimeKey, -std::numeric_limits<double>::max(), Mend::Reader);
  std::vector<std::string> notations;
  // Each notation has to be named here: the stored name of one left out would be reported as none
  // of the known names.
  for (Notation notation : {Notation::Letters, Notation::Scientific, Notation::Engineering}) {
    notations.emplace_back(AmountNotation::Key(notation));
  }
  rules.AddChoice(PlayerSettings::NotationKey, std::move(notations));
  // The settings read as the nearest value they can take, as the settings themselves do.
  rules.AddWhole(PlayerSettings::ReduceMotionKey, 0, 1, Mend::Nearest);
  rules.AddWholeChoice(PlayerSettings::TextSizeKey,
                       std::vector<std::int32_t>(PlayerSettings::TextSizes.begin(), PlayerSettings::TextSizes.end()));
  rules.AddWhole(PlayerSettings::SoundOnKey, 0, 1, Mend::Nearest);
  rules.AddWhole(PlayerSettings::VolumeKey, 0, 100, Mend::Nearest);
  rules.AddFloat(PlayerSettings::UpgradeMultiplierKey, Generator::NextStageRatio, 1);
  rules.AddWhole(Autosave::IntervalKey, Autosave::MinimumIntervalSeconds, Autosave::MaximumIntervalSeconds,
                 Mend::Nearest);
  for (const char* key : {PlayStatistics::SecondsPlayedKey, PlayStatistics::MoneyEarnedKey, PlayStatistics::BestRateKey,
                          PlayStatistics::MinuteSecondsKey}) {
    rules.AddNumberText(key, 0);
  }
  // The game reads the purchases as a whole count; a number of any other form would import
  // and then be thrown away at the next start.
  rules.AddCountText(PlayStatistics::PurchasesKey);
  // Decode is run only for the problem it reports; the decoded history is dropped. An empty
  // problem means the text can be read.
  rules.AddText(PlayStatistics::HistoryKey, [](const std::string& text) {
    std::string problem;
    ProgressHistory::Decode(text, problem);
    return problem;
  });
  return rules;
}

// True for balances, their had-it flags, cycle progress, the shutdown time and the listed
// statistics; levels, managers and settings give false. A new key that moves without the player's
// doing has to be added to one of the two lists.
bool SaveKeyRules::ChangesWithTimeAlone(const std::string& key) {
  // Building each key with an empty id leaves its fixed ending, which then matches the key of
  // every id. This holds only while the id stands at the front of those keys.
  for (const std::string& suffix : {Economy::AmountKey(""), Economy::HasHadKey(""), Game::ProgressKey("")}) {
    // The size test asks for at least one character of id, so the bare ending does not match.
    if (key.size() > suffix.size() && key.ends_with(suffix)) return true;
  }
  for (const char* single : {Game::ClosedGameTimeKey, PlayStatistics::SecondsPlayedKey, PlayStatistics::MoneyEarnedKey,
                             PlayStatistics::BestRateKey, PlayStatistics::MinuteSecondsKey, PlayStatistics::HistoryKey}) {
    if (key == single) return true;
  }
  return false;
}

// Both bounds are inclusive. They are kept as doubles, which hold every 32-bit whole number
// exactly.
void SaveKeyRules::AddWhole(const std::string& key, std::int32_t low, std::int32_t high, Mend mend) {
  Rule rule;
  rule.What = Kind::Whole;
  rule.Low = low;
  rule.High = high;
  rule.Mending = mend;
  rules[key] = std::move(rule);
}

// The list may be in any order but must not be empty, since its smallest and largest entries
// become the bounds and MendStored starts its search from the first one.
void SaveKeyRules::AddWholeChoice(const std::string& key, std::vector<std::int32_t> allowed) {
  assert(!allowed.empty());
  Rule rule;
  rule.What = Kind::Whole;
  rule.Low = *std::min_element(allowed.begin(), allowed.end());
  rule.High = *std::max_element(allowed.begin(), allowed.end());
  rule.Mending = Mend::Nearest;
  // Moved only now, after the bounds have been read from it.
  rule.Allowed = std::move(allowed);
  rules[key] = std::move(rule);
}

void SaveKeyRules::AddFloat(const std::string& key, float low, float high) {
  Rule rule;
  rule.What = Kind::Float;
  rule.Low = low;
  rule.High = high;
  rules[key] = std::move(rule);
}

// Check compares with ==, so a stored value has to equal one of these floats exactly; one that is
// merely close is refused.
void SaveKeyRules::AddFloatChoice(const std::string& key, std::vector<float> allowed) {
  assert(!allowed.empty());
  Rule rule;
  rule.What = Kind::Float;
  rule.Low = *std::min_element(allowed.begin(), allowed.end());
  rule.High = *std::max_element(allowed.begin(), allowed.end());
  rule.AllowedFloats = std::move(allowed);
  rules[key] = std::move(rule);
}

// Sets no High, because the bound differs from save to save: HighIn works it out from the level
// found under levelKey, or from startingLevel.
void SaveKeyRules::AddProgress(const std::string& key, const std::string& levelKey, std::int32_t startingLevel,
                               std::vector<std::pair<std::int32_t, float>> cycles) {
  Rule rule;
  rule.What = Kind::Progress;
  rule.Mending = Mend::Nearest;
  rule.LevelKey = levelKey;
  rule.StartingLevel = startingLevel;
  rule.Cycles = std::move(cycles);
  rules[key] = std::move(rule);
}

// High is the largest double, so the finiteness test in Check is the real upper limit, and
// messages say "at least" the low bound.
void SaveKeyRules::AddNumberText(const std::string& key, double low, Mend mend, bool emptyIsMissing) {
  Rule rule;
  rule.What = Kind::NumberText;
  rule.Low = low;
  rule.Mending = mend;
  rule.EmptyIsMissing = emptyIsMissing;
  rule.High = std::numeric_limits<double>::max();
  rules[key] = std::move(rule);
}

// As a double this High rounds up to 2^63, so the exact limit is kept by the 64-bit parse in Check
// and not by this field.
void SaveKeyRules::AddCountText(const std::string& key) {
  Rule rule;
  rule.What = Kind::CountText;
  rule.High = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  rules[key] = std::move(rule);
}

void SaveKeyRules::AddChoice(const std::string& key, std::vector<std::string> names) {
  Rule rule;
  rule.What = Kind::Choice;
  rule.Names = std::move(names);
  rules[key] = std::move(rule);
}

// The function returns an empty string for a text it can read and the reason otherwise. With no
// function set, Check accepts every text.
void SaveKeyRules::AddText(const std::string& key, std::function<std::string(const std::string&)> problem) {
  Rule rule;
  rule.What = Kind::Text;
  rule.Problem = std::move(problem);
  rules[key] = std::move(rule);
}

// For a progress rule this is the cycle time of the stage its level reaches. With cycles (1, 4 s),
// (25, 10 s), (100, 30 s) and level 40, the loop takes 4, then 10, and skips 100, so progress may
// reach 10. Without any cycles the bound is 0.
double SaveKeyRules::HighIn(const Rule& rule, const Values& save) const {
  if (rule.What != Kind::Progress) return rule.High;
  // The level as a start of the game reads it: a level that breaks its own rule counts as
  // missing, and the roster's stage moves only upwards from the starting level's.
  std::int32_t level = rule.StartingLevel;
  // The nested Check does not come back into the loop below, since ForContent gives level keys a
  // whole-number rule. Its empty answer also proves that the value holds the type std::get asks
  // for.
  if (const auto found = save.find(rule.LevelKey); found != save.end() && Check(rule.LevelKey, found->second).empty()) {
    level = std::max(level, std::get<std::int32_t>(found->second));
  }
  // The stage in force, found as the roster finds it: the first stage, then each later one
  // whose first level the generator has reached.
  float cycle = 0;
  std::int32_t stageLevel = 0;
  bool first = true;
  for (const auto& [from, seconds] : rule.Cycles) {
    // The first stage is taken whatever its level. After that only a strictly higher first level
    // counts, so of two stages with the same one the earlier stays.
    if (first || (from <= level && from > stageLevel)) {
      cycle = seconds;
      stageLevel = from;
    }
    first = false;
  }
  return cycle;
}

// Here the save consists of this value alone, so a progress is judged by the cycle of its
// generator's starting level.
std::string SaveKeyRules::Check(const std::string& key, const engine::PreferenceStore::Value& value) const {
  return Check(key, value, Values{{key, value}});
}

// A problem with a known key begins with the quoted key, which lets MendStored put "The saved" in
// front of it. Stored texts and keys pass through Printable before they enter a message.
std::string SaveKeyRules::Check(const std::string& key, const engine::PreferenceStore::Value& value,
                                const Values& save) const {
  const auto found = rules.find(key);
  if (found == rules.end()) return "the key \"" + engine::Log::Printable(key) + "\" is not one this game keeps";
  const Rule& rule = found->second;
  const double high = HighIn(rule, save);
  const std::string named = "\"" + engine::Log::Printable(key) + "\" ";
  // Completes the phrase "out of its range": a rule with a fixed list names its entries, as in "of
  // 1, 2, 5", and others name their bounds.
  const auto range = [&rule, high] {
    if (!rule.Allowed.empty() || !rule.AllowedFloats.empty()) {
      std::string values;
      for (std::int32_t allowed : rule.Allowed) values += (values.empty() ? "" : ", ") + std::to_string(allowed);
      for (float allowed : rule.AllowedFloats) values += (values.empty() ? "" : ", ") + NumberText::RoundTrip(allowed);
      return "of " + values;
    }
    // Number texts have the largest double as their high bound, which would print as a useless row
    // of digits.
    if (high >= std::numeric_limits<float>::max()) return "at least " + Shown(rule.Low);
    return "from " + Shown(rule.Low) + " to " + Shown(high);
  };
  switch (rule.What) {
    case Kind::Whole: {
      const auto* whole = std::get_if<std::int32_t>(&value);
      if (!whole) return named + "holds " + TypeWord(value) + " where the game keeps a whole number";
      const bool allowed =
          rule.Allowed.empty() || std::find(rule.Allowed.begin(), rule.Allowed.end(), *whole) != rule.Allowed.end();
      if (*whole < rule.Low || *whole > high || !allowed) {
        return named + "holds " + std::to_string(*whole) + ", out of its range " + range();
      }
      return "";
    }
    case Kind::Float:
    case Kind::Progress: {
      const auto* number = std::get_if<float>(&value);
      if (!number) return named + "holds " + TypeWord(value) + " where the game keeps a float";
      const bool allowed = rule.AllowedFloats.empty() ||
                           std::find(rule.AllowedFloats.begin(), rule.AllowedFloats.end(), *number) != rule.AllowedFloats.end();
      // Finiteness is tested first because NaN compares false with both bounds and would otherwise
      // pass. The high bound itself is allowed: SavePlayerData caps progress at the cycle time, so
      // a finished cycle is stored as exactly that value.
      if (!std::isfinite(*number) || *number < rule.Low || *number > high || !allowed) {
        const std::string where = rule.What == Kind::Progress ? " (the cycle of its level, in seconds)" : "";
        return named + "holds " + NumberText::RoundTrip(*number) + ", out of its range " + range() + where;
      }
      return "";
    }
    case Kind::NumberText: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a number as text";
      if (text->empty() && rule.EmptyIsMissing) return "";
      double number = 0;
      if (!NumberText::TryParseStoredDouble(*text, number) || !std::isfinite(number)) {
        return named + "holds \"" + engine::Log::Printable(*text) + "\", which is not a finite number";
      }
      if (number < rule.Low) return named + "holds " + engine::Log::Printable(*text) + ", out of its range " + range();
      return "";
    }
    case Kind::CountText: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return named + "holds " + TypeWord(value) + " where the game keeps a count as text";
      std::int64_t count = 0;
      // from_chars stops at the first character that is not part of a whole number, so comparing
      // end with the text's end refuses "12.0" and "1e3". An empty text or a count beyond 64 bits
      // comes back as an error.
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
      // The names are gathered while searching and are used only if none matches.
      for (const std::string& name : rule.Names) {
        if (name == *text) return "";
        names += (names.empty() ? "" : ", ") + name;
      }
      return named + "holds \"" + engine::Log::Printable(*text) + "\", which is none of " + names;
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

// Returns the first problem found, and a key without a rule is one. Each value is checked with the
// whole set, so a progress is measured against the level that comes with it.
std::string SaveKeyRules::CheckAll(const Values& values) const {
  for (const auto& [key, value] : values) {
    if (std::string problem = Check(key, value, values); !problem.empty()) return problem;
  }
  return "";
}

// As CheckAll, but keys without a rule are passed over.
std::string SaveKeyRules::CheckKnown(const Values& values) const {
  for (const auto& [key, value] : values) {
    if (!Knows(key)) continue;
    if (std::string problem = Check(key, value, values); !problem.empty()) return problem;
  }
  return "";
}

// Changes the store's values and returns how many were replaced or deleted. Keys without a rule
// stay untouched, and the function itself does not call Save.
int SaveKeyRules::MendStored(engine::PreferenceStore& store) const {
  // A copy: each value is judged against the save as it was stored, whatever is mended first.
  const Values save = store.Values();
  int mended = 0;
  // Walking the copy also keeps the loop valid while entries of the store are set and deleted.
  for (const auto& [key, value] : save) {
    const auto found = rules.find(key);
    if (found == rules.end()) continue;
    const std::string problem = Check(key, value, save);
    const Rule& rule = found->second;
    // Values marked Reader are left as they are and not counted, since the code that reads them
    // deals with a bad one.
    if (problem.empty() || rule.Mending == Mend::Reader) continue;
    ++mended;
    // Nearest needs a number to move: a text, or a float that is NaN or infinite, falls through to
    // the deletion below.
    if (rule.Mending == Mend::Nearest) {
      if (const auto* whole = std::get_if<std::int32_t>(&value)) {
        std::int32_t nearest = *whole;
        if (rule.Allowed.empty()) {
          // A stored volume of 130, for instance, becomes 100.
          nearest = static_cast<std::int32_t>(std::clamp<double>(*whole, rule.Low, rule.High));
        } else {
          // Compared as 64-bit numbers, so that no distance between two 32-bit ones overflows.
          const auto distance = [whole](std::int32_t to) { return std::llabs(std::int64_t{to} - *whole); };
          nearest = rule.Allowed.front();
          for (std::int32_t allowed : rule.Allowed) {
            // The strict comparison settles a tie for the entry listed first: with 90 and 110
            // allowed, a stored 100 becomes 90.
            if (distance(allowed) < distance(nearest)) nearest = allowed;
          }
        }
        store.SetInt(key, nearest);
        Krel::LogWarning("The saved ", problem, "; it counts as ", nearest);
        continue;
      }
      if (const auto* number = std::get_if<float>(&value); number && std::isfinite(*number)) {
        // HighIn is asked again because a progress rule's own High is not its bound. With a
        // 10-second cycle in force, a stored 12.5 becomes 10, a completed cycle.
        const float nearest = static_cast<float>(std::clamp<double>(*number, rule.Low, HighIn(rule, save)));
        store.SetFloat(key, nearest);
        Krel::LogWarning("The saved ", problem, "; it counts as ", NumberText::RoundTrip(nearest));
        continue;
      }
    }
    // With the key gone, a reader gets the default it passes, as ApplyPlayerData does with the
    // generator's current level.
    store.DeleteKey(key);
    Krel::LogWarning("The saved ", problem, "; it counts as missing");
  }
  return mended;
}

}  // namespace game
