// Slice: a view over an index range of a list that is also its own enumerator. It copies
// neither the list nor its elements, so walking part of a list costs no allocation.
#pragma once

#include <vector>

namespace game {

template <class T>
class Slice {
 public:
  Slice() = default;
  Slice(const std::vector<T>& sourceList, int min, int max)
      : sourceList(&sourceList), min(min), max(max), index(min) {}
  // A view of a temporary list would outlive it.
  Slice(const std::vector<T>&&, int, int) = delete;

  // The element at position i of the range; a position outside the list is the list's own
  // range error.
  const T& operator[](int i) const { return sourceList->at(static_cast<std::size_t>(i + min)); }

  // A copy to enumerate, so enumerating leaves this slice where it is.
  Slice GetEnumerator() const { return *this; }

  // Reads the next element of the range; false once the range is used up.
  bool MoveNext() {
    bool read = index < max;
    if (read) current = &sourceList->at(static_cast<std::size_t>(index));
    ++index;
    return read;
  }
  // The element read last; a default value before the first read.
  const T& Current() const { return current ? *current : DefaultValue(); }
  void Reset() {
    index = min;
    current = nullptr;
  }
  // Forgets the list.
  void Dispose() {
    sourceList = nullptr;
    current = nullptr;
  }

  int Min() const { return min; }
  int Max() const { return max; }

  // Range-for support: for (const auto& line : slice) walks a copy.
  class Iterator {
   public:
    explicit Iterator(Slice slice) : slice(slice), valid(this->slice.MoveNext()) {}
    const T& operator*() const { return slice.Current(); }
    Iterator& operator++() {
      valid = slice.MoveNext();
      return *this;
    }
    bool operator!=(const Iterator&) const { return valid; }

   private:
    Slice slice;
    bool valid;
  };
  Iterator begin() const { return Iterator(GetEnumerator()); }
  Iterator end() const { return Iterator(Slice()); }

 private:
  static const T& DefaultValue() {
    static const T value{};
    return value;
  }

  const std::vector<T>* sourceList = nullptr;
  int min = 0;
  int max = 0;
  int index = 0;
  const T* current = nullptr;
};

}  // namespace game
