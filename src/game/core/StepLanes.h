// StepLanes: the part of a simulation step that every generator with a running cycle does
// alike, on flat arrays in blocks of eight lanes, in the compilers' vector extension. The
// lane operations are written four wide, the width of the vector instructions that every
// x86-64 and wasm SIMD target has (wider vectors than the target has would be split lane by
// lane on the comparisons); GCC and clang compile them into those instructions, or into
// scalar code where there are none, with the same IEEE results lane for lane as the scalar
// code of Generator::Update.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace game::step_lanes {

// The arrays are padded to whole blocks of Lanes, and a block is scanned for flags at once.
constexpr std::size_t Lanes = 8;
// Lanes of one vector operation.
constexpr std::size_t Width = 4;
// A flag lane: all bits set or none.
constexpr std::int32_t Set = -1;

using FloatLanes = float __attribute__((vector_size(Width * sizeof(float))));
using MaskLanes = std::int32_t __attribute__((vector_size(Width * sizeof(std::int32_t))));

// Lanes travel by reference only: a vector passed or returned by value would take a
// calling convention that depends on the instruction set the program was built for.
template <class Lanes, class From>
inline void Load(Lanes& lanes, const From* from) {
  std::memcpy(&lanes, from, sizeof lanes);
}

template <class To, class Lanes>
inline void Store(To* to, const Lanes& lanes) {
  std::memcpy(to, &lanes, sizeof lanes);
}

inline bool AnyLaneSet(const MaskLanes& mask) {
  std::uint64_t words[sizeof(MaskLanes) / sizeof(std::uint64_t)];
  std::memcpy(words, &mask, sizeof words);
  std::uint64_t any = 0;
  for (std::uint64_t word : words) any |= word;
  return any != 0;
}

// Rounds a lane count up to whole blocks of Lanes.
constexpr std::size_t Padded(std::size_t lanes) { return (lanes + Lanes - 1) / Lanes * Lanes; }

// One step over `count` lanes (whole blocks): adds the step to the accumulated time
// of every running lane and flags in `event` each lane whose cycle ends (its time is not
// below its cycle time, not-a-number included, as in Generator::Update) and each waiting
// lane (idle and managed, it tries to start a cycle in every step). True when some lane
// is flagged. A lane that does not run keeps its bits: a blend, not an addition of 0,
// which would turn -0 into +0.
inline bool AdvanceRunning(float* accumulated, const float* cycle, const std::int32_t* running,
                           const std::int32_t* waiting, std::int32_t* event, std::size_t count, float step) {
  const FloatLanes added = FloatLanes{} + step;
  MaskLanes any{};
  for (std::size_t lane = 0; lane < count; lane += Width) {
    FloatLanes before;
    FloatLanes length;
    MaskLanes runs;
    MaskLanes waits;
    Load(before, accumulated + lane);
    Load(length, cycle + lane);
    Load(runs, running + lane);
    Load(waits, waiting + lane);
    const FloatLanes after = before + added;
    MaskLanes afterBits;
    MaskLanes beforeBits;
    Load(afterBits, &after);
    Load(beforeBits, &before);
    Store(accumulated + lane, (afterBits & runs) | (beforeBits & ~runs));
    const MaskLanes needs = (~(after < length) & runs) | waits;
    Store(event + lane, needs);
    any |= needs;
  }
  return AnyLaneSet(any);
}

// Whether some lane of the block of Lanes starting at `lane` is flagged.
inline bool BlockFlagged(const std::int32_t* event, std::size_t lane) {
  MaskLanes low;
  MaskLanes high;
  Load(low, event + lane);
  Load(high, event + lane + Width);
  return AnyLaneSet(low | high);
}

}  // namespace game::step_lanes
