// Util: small lookups and number helpers shared across the game. Lookups that may find
// nothing return the type's default value or a pair with a found flag, never an exception.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "game/support/Krel.h"

namespace game {

class Util {
 public:
  Util() = delete;

  // The value under key, or a default-made value when there is none.
  template <class Map, class Key>
  static typename Map::mapped_type GetOrDefault(const Map& map, const Key& key) {
    auto found = map.find(key);
    if (found == map.end()) return typename Map::mapped_type{};
    return found->second;
  }

  // The value under key; a missing key is a fault of the caller, reported in one error line.
  template <class Map, class Key>
  static typename Map::mapped_type Get(const Map& map, const Key& key) {
    auto found = map.find(key);
    if (found == map.end()) {
      engine::Log::Error(Krel::MakeLogString("Error getting value from dictionary. Key: ", key));
      return typename Map::mapped_type{};
    }
    return found->second;
  }

  // Takes the last element off the list.
  template <class T>
  static std::pair<T, bool> Pop(std::vector<T>& list) {
    if (list.empty()) return {T{}, false};
    T item = std::move(list.back());
    list.pop_back();
    return {std::move(item), true};
  }

  // A uniformly chosen element, drawn from the engine's random stream; works for any
  // indexable container (vectors and fixed arrays alike).
  template <class Container>
  static std::pair<typename Container::value_type, bool> GetRandom(const Container& list) {
    using T = typename Container::value_type;
    if (list.empty()) return {T{}, false};
    int index = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(list.size()));
    return {list[static_cast<std::size_t>(index)], true};
  }

  // Splits a map entry (a key/value pair) into its two parts.
  template <class Pair, class K, class V>
  static void Deconstruct(const Pair& pair, K& key, V& value) {
    key = pair.first;
    value = pair.second;
  }

  // Re-maps a from [min0, max0] to [min1, max1], without clamping; an empty range gives min1.
  static float Map(float a, float min0, float max0, float min1, float max1) {
    if (min0 == max0 || min1 == max1) return min1;
    return (a - min0) * (max1 - min1) / (max0 - min0) + min1;
  }
  static double Map(double a, double min0, double max0, double min1, double max1) {
    if (min0 == max0 || min1 == max1) return min1;
    return (a - min0) * (max1 - min1) / (max0 - min0) + min1;
  }

  static double Clamp01(double value) {
    if (value < 0) return 0;
    if (value > 1) return 1;
    return value;
  }

  static double Lerp(double from, double to, double t) { return from + (to - from) * Clamp01(t); }

  static void Fire(const std::function<void()>& action) {
    if (action) action();
  }
};

}  // namespace game
