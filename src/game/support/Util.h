// Util: small lookups shared across the game. Lookups that may find nothing return the
// type's default value or a pair with a found flag, never an exception.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Random.h"
#include "game/support/Krel.h"

namespace game {

class Util {
 public:
  Util() = delete;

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

  // A uniformly chosen element, drawn from the given random stream (the engine's, as a rule,
  // so that a seeded run repeats); works for any indexable container (vectors and fixed
  // arrays alike).
  template <class Container>
  static std::pair<typename Container::value_type, bool> GetRandom(const Container& list, engine::Random& random) {
    using T = typename Container::value_type;
    if (list.empty()) return {T{}, false};
    int index = random.Range(0, static_cast<int>(list.size()));
    return {list[static_cast<std::size_t>(index)], true};
  }
};

}  // namespace game
