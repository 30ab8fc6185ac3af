// ProgressHistory: the player's last day of play, one sample a minute of the money balance
// and of the crafters owned, in a ring that holds at most Capacity samples and drops the
// oldest beyond that. It travels through the store as one string: a version mark and the
// samples packed into bytes (the balance as the double it is, the count as 32 bits, both
// little-endian) in Base64, about 23 000 characters for a full day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ProgressHistory {
 public:
  // Twenty-four hours of minutes.
  static constexpr std::size_t Capacity = 1440;
  static constexpr double SecondsPerSample = 60;

  struct Sample {
    double Money = 0;
    std::int32_t Crafters = 0;
    bool operator==(const Sample&) const = default;
  };

  void Add(Sample sample);
  void Clear();
  std::size_t Size() const { return count; }
  bool Empty() const { return count == 0; }
  // The index-th sample from the oldest kept.
  const Sample& At(std::size_t index) const;
  // The samples, oldest first.
  std::vector<Sample> Samples() const;

  std::string Encode() const;
  // The history an Encode wrote, or nothing with why in problem: text of another form, a
  // sample that is no balance or count, or more samples than the ring holds.
  static std::optional<ProgressHistory> Decode(std::string_view text, std::string& problem);

 private:
  std::vector<Sample> ring;
  std::size_t first = 0;
  std::size_t count = 0;
};

}  // namespace game
