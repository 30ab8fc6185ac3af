// GeneratorSteps: the simulation's fixed steps over a whole roster, run on flat arrays. An
// offline catch-up runs over a million steps, and in almost all of them a generator only
// adds the step to its cycle's accumulated time and finds the cycle still running. Here
// the stepped state is laid out as a structure of arrays (accumulated time, cycle time,
// running, waiting, managed and queued flags, the balance slots and amounts of the output
// and the inputs), the common part of a step is done several generators at a time
// (StepLanes.h), and the generators whose cycle ends or which wait to start one are then
// handled in roster order within the same step, through the economy's slot operations; what
// such a lane needs then (its flags, its output and its inputs) sits in one record. So
// the step touches no generator object and no currency record, and its cost grows with the
// roster and not faster. Every balance, accumulated time and flag comes out exactly as that
// many rounds of Generator::Update would leave them: the same single-precision additions
// and comparisons, the same deposits and withdrawals in the same order.
//
// A generator whose output or input has no account slot yet (a currency from outside the
// sheet) is handed to its own Generator code instead, which may open one.
//
// The arrays hold the generators' stepped state only for the length of one Run: before it
// they are read from the generators, after it written back, so the generators stay the one
// place that state lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class Economy;
class Generator;

class GeneratorSteps {
 public:
  // Lanes advanced together (StepLanes.h); the arrays are padded to a whole number of them.
  static constexpr std::size_t Lanes = 8;

  // Runs steps of `step` seconds while the accumulator holds one and fewer than maxSteps
  // have run, taking each off it in double, exactly as the simulation's step loop does, and
  // returns the steps run. Nothing but the generators' own code, and the economy it pays
  // into, may run between two of these steps (the balance bot, which acts between every
  // two steps, needs the step loop of Game::Simulate).
  std::int64_t Run(const std::vector<std::unique_ptr<Generator>>& roster, double& accumulator, float step,
                   std::int64_t maxSteps);

 private:
  // Reads every generator that a step can change: owned, and running a cycle or managed.
  void Gather(const std::vector<std::unique_ptr<Generator>>& roster, const Economy& economy);
  // Lanes advanced and handled together in a step: their arrays fit the first-level cache,
  // which the arrays of thousands of generators would not.
  static constexpr std::size_t StretchLanes = 512;
  static_assert(StretchLanes % Lanes == 0, "a stretch holds whole blocks");
  // Hands the lanes from `first` to `last` flagged by AdvanceRunning to their generators,
  // in roster order.
  void HandleEvents(const std::vector<std::unique_ptr<Generator>>& roster, Economy& economy, float step,
                    std::size_t first, std::size_t last);
  // The end of a cycle and the start of the next, for a lane kept on flat arrays.
  void FinishCycles(Economy& economy, std::size_t lane);
  void StartCycle(Economy& economy, std::size_t lane);
  // The same through the generator's own code, for a lane that is not.
  void HandOver(Generator& generator, std::size_t lane, float step);
  void Scatter(const std::vector<std::unique_ptr<Generator>>& roster);

  std::size_t used = 0;  // lanes that hold a generator; the rest is padding
  // Per lane, padded to whole blocks of Lanes.
  std::vector<float> accumulated;
  std::vector<float> cycle;
  std::vector<std::int32_t> running;  // all bits set: the cycle runs and the step adds to it
  std::vector<std::int32_t> waiting;  // all bits set: idle and managed, so it tries to start
  std::vector<std::int32_t> event;    // all bits set: the lane needs handling this step
  // What a cycle's end or start reads and writes, per used lane: together, because a lane
  // whose cycle ends needs all of it at once, and in bools rather than bytes, whose stores
  // the compiler must assume to change any other array.
  struct LaneRecord {
    double OutputValue = 0;
    double Level = 0;
    std::uint32_t Position = 0;  // the generator's place in the roster
    std::uint32_t OutputSlot = 0;  // NoSlot: the stage makes nothing
    std::uint32_t FirstInput = 0;  // the lane's inputs: FirstInput to EndInput in the lists below
    std::uint32_t EndInput = 0;
    bool HandedOver = false;  // handled by the generator's own code
    bool Managed = false;
    bool Queued = false;
    bool Crafted = false;
  };
  std::vector<LaneRecord> records;
  std::vector<std::uint32_t> inputSlot;
  std::vector<double> inputAmount;
};

}  // namespace game
