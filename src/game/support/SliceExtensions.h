// Factories for Slice views over a whole list or a part of it.
#pragma once

#include <vector>

#include "game/support/Slice.h"

namespace game {

class SliceExtensions {
 public:
  SliceExtensions() = delete;

  template <class T>
  static game::Slice<T> Slice(const std::vector<T>& list) {
    return game::Slice<T>(list, 0, static_cast<int>(list.size()));
  }
  template <class T>
  static game::Slice<T> Slice(const std::vector<T>& list, int min, int max) {
    return game::Slice<T>(list, min, max);
  }
  template <class T>
  static game::Slice<T> SliceMin(const std::vector<T>& list, int min) {
    return game::Slice<T>(list, min, static_cast<int>(list.size()));
  }
  template <class T>
  static game::Slice<T> SliceMax(const std::vector<T>& list, int max) {
    return game::Slice<T>(list, 0, max);
  }

  // Views of temporary lists would outlive them.
  template <class T>
  static void Slice(const std::vector<T>&&) = delete;
  template <class T>
  static void Slice(const std::vector<T>&&, int, int) = delete;
  template <class T>
  static void SliceMin(const std::vector<T>&&, int) = delete;
  template <class T>
  static void SliceMax(const std::vector<T>&&, int) = delete;
};

}  // namespace game
