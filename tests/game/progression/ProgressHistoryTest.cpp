/*
 * Checks the ring of samples on its own, without a game: how it fills and drops its oldest
 * entries, and how it survives the trip through its text form. That text is a version mark, "1:",
 * followed by Base64 of twelve bytes a sample. Sound texts come from the encoder; most damaged
 * ones are packed by hand here, and decoding must refuse them with a stated problem.
 */
#include "game/progression/ProgressHistory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/storage/Base64.h"

namespace game {
namespace {

using Sample = ProgressHistory::Sample;

// Each sample carries its own index as the count of crafters, so a test can tell which samples are
// left after the ring has wrapped.
ProgressHistory Filled(int samples) {
  ProgressHistory history;
  for (int i = 0; i < samples; ++i) history.Add({i * 1.5, i});
  return history;
}

// Samples packed as the store holds them, for texts an encoder would never write.
std::string Packed(const std::vector<std::pair<double, std::uint32_t>>& samples) {
  // Lowest byte first, eight bytes of money and then four of crafters, whatever the byte order of
  // the machine.
  std::vector<std::uint8_t> bytes;
  for (auto [money, crafters] : samples) {
    const auto bits = std::bit_cast<std::uint64_t>(money);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crafters >> (8 * i)));
  }
  return "1:" + engine::EncodeBase64(bytes);
}

}  // namespace

TEST(ProgressHistory, KeepsTheLastDayAndDropsTheOldestBeyondIt) {
  ProgressHistory history = Filled(3);
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.At(0), (Sample{0, 0}));
  EXPECT_EQ(history.At(2), (Sample{3, 2}));

  // The indices run from 0 to Capacity + 60. With 61 samples too many, 0 to 60 drop out and 61
  // becomes the oldest.
  history = Filled(static_cast<int>(ProgressHistory::Capacity) + 61);
  ASSERT_EQ(history.Size(), ProgressHistory::Capacity);
  EXPECT_EQ(history.At(0).Crafters, 61) << "the 61 oldest minutes are gone";
  EXPECT_EQ(history.At(ProgressHistory::Capacity - 1).Crafters, static_cast<int>(ProgressHistory::Capacity) + 60);
  const std::vector<Sample> samples = history.Samples();
  for (std::size_t i = 1; i < samples.size(); ++i) ASSERT_EQ(samples[i].Crafters, samples[i - 1].Crafters + 1) << i;
}

TEST(ProgressHistory, ComesBackFromItsTextBitForBit) {
  for (const int count : {0, 1, 700, static_cast<int>(ProgressHistory::Capacity) + 5}) {
    SCOPED_TRACE(count);
    ProgressHistory history = Filled(count);
    // 0.1 + 0.2 is not the double nearest to 0.3, so any rounding on the way to text and back
    // would show.
    if (count == 1) history.Add({0.1 + 0.2, 7});
    const std::string text = history.Encode();
    std::string problem;
    const std::optional<ProgressHistory> back = ProgressHistory::Decode(text, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->Samples(), history.Samples());
  }
  // Compact: a full day in twelve bytes a sample, a third more as text.
  EXPECT_LE(Filled(static_cast<int>(ProgressHistory::Capacity)).Encode().size(), 2 + ProgressHistory::Capacity * 16);
}

TEST(ProgressHistory, RefusesDamagedText) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* Why;
    std::string Text;
  };
  // Thirteen bytes are one sample and one byte over. The NaN stands in the second sample, so
  // checking the first is not enough, and four bytes of 0xFF read as -1 in a signed count.
  const Case cases[] = {
      {"no version mark", engine::EncodeBase64({1, 2, 3})},
      {"another version", "2:" + Filled(2).Encode().substr(2)},
      {"not Base64", "1:!!!!"},
      {"a sample cut short", "1:" + engine::EncodeBase64(std::vector<std::uint8_t>(13, 0))},
      {"a balance that is not a number", Packed({{1, 1}, {std::nan(""), 2}})},
      {"an endless balance", Packed({{infinity, 1}})},
      {"a balance below 0", Packed({{-5, 1}})},
      {"a count below 0", Packed({{5, 0xFFFFFFFFu}})},
      {"more than a day", Packed(std::vector<std::pair<double, std::uint32_t>>(ProgressHistory::Capacity + 1, {1, 1}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    std::string problem;
    EXPECT_FALSE(ProgressHistory::Decode(c.Text, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace game
