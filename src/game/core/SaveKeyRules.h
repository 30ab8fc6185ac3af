// SaveKeyRules: every key the game keeps in its preference store, with the type and the
// range of values it can hold, for checking a save that comes from outside (an imported
// export) before it replaces the player's own. The game's own rules come from the content:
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
  // The keys a game on this content writes.
  static SaveKeyRules ForContent(const Configurations& configs);

  void AddWhole(const std::string& key, std::int32_t low, std::int32_t high);
  // A float from low to high, finite.
  void AddFloat(const std::string& key, float low, float high);
  // A double kept as text (NumberText's form), finite and at least low.
  void AddNumberText(const std::string& key, double low);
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
  // what is wrong, as a phrase that names the key.
  std::string Check(const std::string& key, const engine::PreferenceStore::Value& value) const;
  // The first problem of a whole set of values, or empty.
  std::string CheckAll(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& values) const;

 private:
  enum class Kind { Whole, Float, NumberText, CountText, Choice, Text };
  struct Rule {
    Kind What = Kind::Whole;
    double Low = 0;
    double High = 0;
    std::vector<std::string> Names;
    std::function<std::string(const std::string&)> Problem;
  };
  tsl::ordered_map<std::string, Rule> rules;
};

}  // namespace game
