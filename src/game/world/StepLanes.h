// StepLanes: the part of a simulation step that every generator with a running cycle does
// alike, on flat arrays in blocks of eight lanes, in the compilers' vector extension. The
// lane operations are written four wide, the width of the vector instructions that every
// x86-64 and wasm SIMD target has (wider vectors than the target has would be split lane by
// lane on the comparisons); GCC and clang compile them into those instructions, or into
// scalar code where there are none, with the same IEEE results lane for lane as the scalar
// code of Generator::Update. On an x86-64 processor with AVX2, asked at run time, the same
// step runs a whole block of eight in one operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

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
__attribute__((always_inline)) inline void Load(Lanes& lanes, const From* from) {
  std::memcpy(&lanes, from, sizeof lanes);
}

template <class To, class Lanes>
__attribute__((always_inline)) inline void Store(To* to, const Lanes& lanes) {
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

// One vector of lanes of a step, as wide as the vector types it is given: adds the step to
// the accumulated time of every running lane and flags in `event` each lane whose cycle
// ends (its time is not below its cycle time, not-a-number included, as in
// Generator::Update) and each waiting lane (idle and managed, it tries to start a cycle in
// every step), and gathers the flags into `any`. A lane that does not run keeps its bits:
// a blend, not an addition of 0, which would turn -0 into +0. Always inlined, so that it
// takes the instruction set of the caller that chose the width.
template <class Floats, class Masks>
__attribute__((always_inline)) inline void AdvanceVector(float* accumulated, const float* cycle,
                                                         const std::int32_t* running, const std::int32_t* waiting,
                                                         std::int32_t* event, std::size_t lane, const Floats& added,
                                                         Masks& any) {
  Floats before;
  Floats length;
  Masks runs;
  Masks waits;
  Load(before, accumulated + lane);
  Load(length, cycle + lane);
  Load(runs, running + lane);
  Load(waits, waiting + lane);
  const Floats after = before + added;
  Masks afterBits;
  Masks beforeBits;
  Load(afterBits, &after);
  Load(beforeBits, &before);
  Store(accumulated + lane, (afterBits & runs) | (beforeBits & ~runs));
  const Masks needs = (~(after < length) & runs) | waits;
  Store(event + lane, needs);
  any |= needs;
}

// One step over `count` lanes (whole blocks), four lanes at a time. True when some lane is
// flagged. AdvanceRunning below picks the width.
inline bool AdvanceRunningFourWide(float* accumulated, const float* cycle, const std::int32_t* running,
                                   const std::int32_t* waiting, std::int32_t* event, std::size_t count, float step) {
  const FloatLanes added = FloatLanes{} + step;
  MaskLanes any{};
  for (std::size_t lane = 0; lane < count; lane += Width) {
    AdvanceVector(accumulated, cycle, running, waiting, event, lane, added, any);
  }
  return AnyLaneSet(any);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// A whole block in one operation where the processor has 256-bit vectors (AVX2): half the
// instructions of the four-wide code for the same additions and comparisons, whose IEEE
// results do not depend on the width (the same rounding and the same control register), so
// every lane ends with the very bits the four-wide code leaves. Only addition, comparison
// and bit operations are used, so no fused multiply-add can change a result either.
using WideFloatLanes = float __attribute__((vector_size(Lanes * sizeof(float))));
using WideMaskLanes = std::int32_t __attribute__((vector_size(Lanes * sizeof(std::int32_t))));

__attribute__((target("avx2"))) inline bool AdvanceRunningWide(float* accumulated, const float* cycle,
                                                              const std::int32_t* running,
                                                              const std::int32_t* waiting, std::int32_t* event,
                                                              std::size_t count, float step) {
  const WideFloatLanes added = WideFloatLanes{} + step;
  WideMaskLanes any{};
  for (std::size_t lane = 0; lane < count; lane += Lanes) {
    AdvanceVector(accumulated, cycle, running, waiting, event, lane, added, any);
  }
  // One test instruction, where folding the vector's words together through general
  // registers would cost a third of the step.
  __m256i bits;
  std::memcpy(&bits, &any, sizeof bits);
  return !_mm256_testz_si256(bits, bits);
}

// Asked of the processor once.
inline bool WideLanesAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}
#endif

// The step of AdvanceRunningFourWide, a whole block at a time where the processor can.
inline bool AdvanceRunning(float* accumulated, const float* cycle, const std::int32_t* running,
                           const std::int32_t* waiting, std::int32_t* event, std::size_t count, float step) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (WideLanesAvailable()) return AdvanceRunningWide(accumulated, cycle, running, waiting, event, count, step);
#endif
  return AdvanceRunningFourWide(accumulated, cycle, running, waiting, event, count, step);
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
