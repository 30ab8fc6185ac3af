// GeneratorSteps: the simulation's fixed steps over a whole roster, run on flat arrays. An
// offline catch-up runs over a million steps, and in almost all of them a generator only
// adds the step to its cycle's accumulated time and finds the cycle still running. Here
// that work is laid out as a structure of arrays (accumulated time, cycle time, running and
// waiting flags) and done several generators at a time (StepLanes.h); a generator whose
// cycle ends, or which waits to start one, is then handed to its own Generator code, in
// roster order, within the same step. So every balance, accumulated time and flag comes
// out exactly as that many rounds of Generator::Update would leave them: the same
// single-precision additions and comparisons, the same deposits and withdrawals in the
// same order.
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

class Generator;

class GeneratorSteps {
 public:
  // Lanes advanced together (StepLanes.h); the arrays are padded to a whole number of them.
  static constexpr std::size_t Lanes = 8;

  // Runs steps of `step` seconds while the accumulator holds one, taking each off it in
  // double, exactly as the simulation's step loop does; at least one step runs when the
  // accumulator holds one. Nothing but the generators' own code, and the economy it pays
  // into, may run between two of these steps (the balance bot, which acts between every
  // two steps, needs the step loop of Game::Simulate).
  void Run(const std::vector<std::unique_ptr<Generator>>& roster, double& accumulator, float step);

 private:
  // Reads every generator that a step can change: owned, and running a cycle or managed.
  void Gather(const std::vector<std::unique_ptr<Generator>>& roster);
  // Hands the lanes flagged by AdvanceRunning to their generators, in roster order.
  void HandleEvents(const std::vector<std::unique_ptr<Generator>>& roster, float step);
  void Scatter(const std::vector<std::unique_ptr<Generator>>& roster);

  std::size_t used = 0;                // lanes that hold a generator; the rest is padding
  std::vector<std::uint32_t> position;  // each lane's generator's place in the roster
  std::vector<float> accumulated;
  std::vector<float> cycle;
  std::vector<std::int32_t> running;  // all bits set: the cycle runs and the step adds to it
  std::vector<std::int32_t> waiting;  // all bits set: idle and managed, so it tries to start
  std::vector<std::int32_t> event;    // all bits set: the lane needs its generator this step
};

}  // namespace game
