// SaveKeyRules: every key the game keeps in its preference store, with the type and the
// range of values it can hold. They are the one statement of what a saved value may be:
// an import and a restore of a backup are refused on a value that breaks them, and a start
// of the game mends such a value (damage from outside) before any part of the game reads
// it, so that whatever imports reads back as it was. The game's own rules come from the content:
// a level, a progress and an automation flag per generator, a balance per currency, a count
// per manager list, and the single keys of prestige, the settings and the autosave. Whoever
// else keeps a key adds its rule: the tutorial's mark is the view's, the window's place the
// app's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/storage/PreferenceStore.h"

namespace game {

class Configurations;

class SaveKeyRules {
 public:
  using Values = tsl::ordered_map<std::string, engine::PreferenceStore::Value>;

  // What a start of the game does with a stored value that breaks its rule: count it as
  // missing (each part then reads what a new game has), bring a number of the right type to
  // the nearest end of its range (a setting, a flag read as "above 0", or a count that means
  // "all of them"), or leave it to the one part that reads it, whose handling of an
  // unreadable value is a behaviour of its own (the shutdown time's).
  enum class Mend { Missing, Nearest, Reader };

  // The keys a game on this content writes.
  static SaveKeyRules ForContent(const Configurations& configs);

  void AddWhole(const std::string& key, std::int32_t low, std::int32_t high, Mend mend = Mend::Missing);
  // A whole number that is one of a few (the nearest of them is its mend).
  void AddWholeChoice(const std::string& key, std::vector<std::int32_t> allowed);
  // A float from low to high, finite.
  void AddFloat(const std::string& key, float low, float high);
  // A float that is one of a few (a choice the screen offers).
  void AddFloatChoice(const std::string& key, std::vector<float> allowed);
  // A generator's progress: a time from 0 to the cycle of the stage its level stands on, the
  // level read under levelKey (startingLevel when that is missing or breaks its rule). The
  // cycles are the generator's stages as (first level, seconds per cycle), in sheet order.
  void AddProgress(const std::string& key, const std::string& levelKey, std::int32_t startingLevel,
                   std::vector<std::pair<std::int32_t, float>> cycles);
  // A double kept as text (NumberText's form), finite and at least low; empty text counts
  // as missing where emptyIsMissing says so (a balance).
  void AddNumberText(const std::string& key, double low, Mend mend = Mend::Missing, bool emptyIsMissing = false);
  // A count kept as text: a whole number from 0 to the largest 64-bit one.
  void AddCountText(const std::string& key);
  // One of a few names.
  void AddChoice(const std::string& key, std::vector<std::string> names);
  // A text of its owner's own form, which problem reads: empty when it reads, otherwise why not.
  void AddText(const std::string& key, std::function<std::string(const std::string&)> problem);

  // Whether time alone changes the key, with no choice of the player's: a balance, a cycle's
  // progress, the shutdown time, the time-played statistics. Two saves that differ only in
  // such keys hold the same restore point, so a restart of the game makes no new backup.
  static bool ChangesWithTimeAlone(const std::string& key);

  bool Knows(const std::string& key) const { return rules.find(key) != rules.end(); }
  // Empty when the key is known and the value has its type and fits its range; otherwise
  // what is wrong, as a phrase that names the key. A rule that depends on another key (a
  // progress on its level) reads it from save; the first form checks a save of that value alone.
  std::string Check(const std::string& key, const engine::PreferenceStore::Value& value) const;
  std::string Check(const std::string& key, const engine::PreferenceStore::Value& value, const Values& save) const;
  // The first problem of a whole set of values, or empty; a key this game does not keep is one.
  std::string CheckAll(const Values& values) const;
  // The first problem among the keys this game keeps, or empty: for a backup, whose rows of
  // a kind this version does not know are the player's too and are kept.
  std::string CheckKnown(const Values& values) const;
  // For a start of the game: every known key whose value breaks its rule is mended as its
  // rule says, with one warning each; keys this game does not keep are left as they are.
  // Returns how many values were mended.
  int MendStored(engine::PreferenceStore& store) const;

 private:
  enum class Kind { Whole, Float, Progress, NumberText, CountText, Choice, Text };
  struct Rule {
    Kind What = Kind::Whole;
    double Low = 0;
    double High = 0;
    Mend Mending = Mend::Missing;
    bool EmptyIsMissing = false;
    std::vector<std::string> Names;
    std::vector<std::int32_t> Allowed;  // a whole number's few values; empty: any in its range
    std::vector<float> AllowedFloats;   // likewise for a float
    std::function<std::string(const std::string&)> Problem;
    std::string LevelKey;
    std::int32_t StartingLevel = 0;
    std::vector<std::pair<std::int32_t, float>> Cycles;
  };
  // The highest value the rule allows in this save (for a progress, the cycle at its level).
  double HighIn(const Rule& rule, const Values& save) const;
  tsl::ordered_map<std::string, Rule> rules;
};

}  // namespace game
