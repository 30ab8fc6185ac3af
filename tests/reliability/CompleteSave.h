// A stand-in for the game's save chain: every key a complete save writes, each value stamped
// with the number of the save, so that a store holding parts of two saves, or missing a
// key, shows at once. The key names and value types are those of the game's saved state:
// per generator a level, a progress and an automation flag and a manager count, per
// currency a balance as text and an ever-had flag, the prestige level and the time of the
// save.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace reliability {

class CompleteSave {
 public:
  explicit CompleteSave(int generatorCount = 100, int currencyCount = 100) {
    for (int index = 0; index < generatorCount; ++index) generators.push_back("generator" + std::to_string(index));
    for (int index = 0; index < currencyCount; ++index) currencies.push_back("currency" + std::to_string(index));
  }

  int KeyCount() const { return 2 + 4 * static_cast<int>(generators.size()) + 2 * static_cast<int>(currencies.size()); }

  // Writes the whole save number `number` into the store's memory, key by key in the order
  // of the game's chain; the caller saves.
  void Write(engine::PreferenceStore& store, int number) const {
    store.SetString("TimeShutdown_DoubleAsString", DoubleText(1'800'000'000.0 + number));
    for (const auto& id : generators) {
      store.SetInt(id + "_Level", number);
      store.SetFloat(id + "_Progress", static_cast<float>(number) + 0.5f);
      store.SetInt(id + "_Managed", number % 2);
    }
    for (const auto& id : generators) store.SetInt(id + "_ManagerLevel", number);
    store.SetInt("PrestigeLevel", number);
    for (const auto& id : currencies) {
      store.SetString(id + "_Amount", DoubleText(number * 1.25));
      store.SetInt(id + "_HasHad", number % 2);
    }
  }

  struct Verdict {
    bool Empty = false;  // nothing saved yet
    int Number = 0;      // the save it holds, when Fault is empty
    std::string Fault;   // the first thing that is not one complete save
  };

  // Reads back what the store holds: nothing, or exactly one complete save.
  Verdict Check(const engine::PreferenceStore& store) const {
    Verdict verdict;
    if (store.Values().empty()) {
      verdict.Empty = true;
      return verdict;
    }
    if (!store.HasKey("PrestigeLevel")) return Fail("PrestigeLevel is missing");
    int number = store.GetInt("PrestigeLevel", -1);
    verdict.Number = number;
    if (static_cast<int>(store.Values().size()) != KeyCount())
      return Fail(std::to_string(store.Values().size()) + " keys instead of " + std::to_string(KeyCount()));
    auto expect = [&](const std::string& key, bool matches) {
      if (verdict.Fault.empty() && !matches)
        verdict.Fault = key + " is missing or belongs to another save than " + std::to_string(number);
    };
    expect("TimeShutdown_DoubleAsString",
           store.GetString("TimeShutdown_DoubleAsString") == DoubleText(1'800'000'000.0 + number));
    for (const auto& id : generators) {
      expect(id + "_Level", store.HasKey(id + "_Level") && store.GetInt(id + "_Level", -1) == number);
      expect(id + "_Progress", store.GetFloat(id + "_Progress", -1) == static_cast<float>(number) + 0.5f);
      expect(id + "_Managed", store.HasKey(id + "_Managed") && store.GetInt(id + "_Managed", -1) == number % 2);
      expect(id + "_ManagerLevel", store.GetInt(id + "_ManagerLevel", -1) == number);
    }
    for (const auto& id : currencies) {
      expect(id + "_Amount", store.GetString(id + "_Amount") == DoubleText(number * 1.25));
      expect(id + "_HasHad", store.HasKey(id + "_HasHad") && store.GetInt(id + "_HasHad", -1) == number % 2);
    }
    return verdict;
  }

 private:
  static std::string DoubleText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
  }
  static Verdict Fail(std::string fault) {
    Verdict verdict;
    verdict.Fault = std::move(fault);
    return verdict;
  }

  std::vector<std::string> generators;
  std::vector<std::string> currencies;
};

}  // namespace reliability
