/*
 * Keeps a bounded run of samples and turns it into text and back. Adding moves a start index round
 * a fixed buffer, and reading by position undoes that rotation, so encoding writes the samples
 * oldest first. Decoding checks the text in stages and refills a fresh history through the same
 * adding step; one bad sample refuses the whole text.
 */
#include "game/progression/ProgressHistory.h"

#include <bit>
#include <cassert>
#include <cmath>

#include "engine/storage/Base64.h"

namespace game {

namespace {

// Decode accepts this mark alone, so a changed sample layout needs a new one, or old text would be
// misread.
constexpr std::string_view VersionMark = "1:";
constexpr std::size_t BytesPerSample = 12;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetLittleEndian(const std::uint8_t* bytes, int byteCount) {
  std::uint64_t value = 0;
  // Widened before the shift: a byte promotes only to int, too narrow for shifts up to 56.
  for (int i = 0; i < byteCount; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

}  // namespace

void ProgressHistory::Add(Sample sample) {
  if (ring.size() < Capacity) {
    ring.push_back(sample);
    ++count;
    return;
  }
  // When full, this slot holds the oldest sample: with first 5 and count 1440, 1445 % 1440 is 5,
  // and first then moves to 6.
  ring[(first + count) % Capacity] = sample;
  if (count == Capacity) {
    first = (first + 1) % Capacity;
  } else {
    ++count;
  }
}

void ProgressHistory::Clear() {
  ring.clear();
  first = 0;
  count = 0;
}

const ProgressHistory::Sample& ProgressHistory::At(std::size_t index) const {
  assert(index < count);
  // Wraps by the present size, which must not be zero; the assert vanishes under NDEBUG.
  return ring[(first + index) % ring.size()];
}

std::vector<ProgressHistory::Sample> ProgressHistory::Samples() const {
  std::vector<Sample> samples;
  samples.reserve(count);
  for (std::size_t i = 0; i < count; ++i) samples.push_back(At(i));
  return samples;
}

std::string ProgressHistory::Encode() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * BytesPerSample);
  for (std::size_t i = 0; i < count; ++i) {
    const Sample& sample = At(i);
    PutLittleEndian(bytes, std::bit_cast<std::uint64_t>(sample.Money), 8);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sample.Crafters), 4);
  }
  return std::string(VersionMark) + engine::EncodeBase64(bytes);
}

std::optional<ProgressHistory> ProgressHistory::Decode(std::string_view text, std::string& problem) {
  if (!text.starts_with(VersionMark)) {
    problem = "it is not a history this game wrote";
    return std::nullopt;
  }
  // Only the Base64 part is measured: 1440 samples make 17280 bytes, hence 23040 characters at
  // most.
  text.remove_prefix(VersionMark.size());
  // A ring never holds more than a day: text longer than that is refused before decoding.
  if (text.size() > (Capacity * BytesPerSample + 2) / 3 * 4) {
    problem = "it holds more than " + std::to_string(Capacity) + " samples";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  if (!engine::DecodeBase64(text, bytes) || bytes.size() % BytesPerSample != 0) {
    problem = "its samples are damaged";
    return std::nullopt;
  }
  ProgressHistory history;
  for (std::size_t at = 0; at < bytes.size(); at += BytesPerSample) {
    const double money = std::bit_cast<double>(GetLittleEndian(&bytes[at], 8));
    const auto crafters = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittleEndian(&bytes[at + 8], 4)));
    // NaN compares false with 0, so the finite check must catch it.
    if (!std::isfinite(money) || money < 0 || crafters < 0) {
      problem = "sample " + std::to_string(at / BytesPerSample + 1) + " is no balance and count";
      return std::nullopt;
    }
    history.Add({money, crafters});
  }
  return history;
}

}  // namespace game
