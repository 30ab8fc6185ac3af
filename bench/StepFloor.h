// The floor of the offline figure: the complete simulation step written as plainly and as
// fast as it can be, for measuring how far the game's step is from it. Every generator's
// progress, every cycle end with its deposit, every input check and withdrawal, in roster
// order, on flat arrays owned by the floor alone: cycle progress eight lanes at a time in
// the compilers' vector extension, the cycle ends from flat tables of slots and amounts.
//
// It starts from a copy of a game's state and, run for the same span, must end with every
// balance, accumulated time and flag equal to the bit to what the game's own Simulate left:
// Matches says whether it does, so the floor is known to do all of the game's work and no
// less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {
class Game;
}

namespace bench {

class StepFloor {
 public:
  static constexpr std::size_t Lanes = 8;

  // Copies the stepped state of the game: its owned generators that run or are managed,
  // and every account.
  void Reset(const game::Game& game);
  // Runs the steps a Simulate call runs when its accumulator holds `accumulator` seconds.
  void Run(double accumulator, float step);
  // Whether the game's state equals the floor's, bit for bit; if not, what differs first.
  bool Matches(const game::Game& game, std::string& difference) const;

  std::size_t Generators() const { return used; }
  std::size_t Accounts() const { return balances.size() - 1; }

 private:
  bool AdvanceRunning(float step);
  void HandleEvents(float step);
  void FinishCycles(std::size_t lane);
  void Craft(std::size_t lane);
  bool Has(std::uint32_t slot, double amount) const;
  void Withdraw(std::uint32_t slot, double amount);
  void Deposit(std::uint32_t slot, double amount);

  std::size_t used = 0;
  // Per lane, padded to a whole number of Lanes.
  std::vector<float> accumulated;
  std::vector<float> cycle;
  std::vector<std::int32_t> running;
  std::vector<std::int32_t> waiting;
  std::vector<std::int32_t> event;
  // Per used lane.
  std::vector<std::uint32_t> position;  // in the roster
  std::vector<std::uint8_t> managed;
  std::vector<std::uint8_t> queued;
  std::vector<std::uint8_t> crafted;
  std::vector<std::uint32_t> outputSlot;  // the closed slot where there is no output
  std::vector<double> outputValue;
  std::vector<double> level;
  std::vector<std::uint32_t> firstInput;  // inputs of lane i: firstInput[i] .. firstInput[i + 1]
  std::vector<std::uint32_t> inputSlot;
  std::vector<double> inputAmount;
  // Per account slot, and one more that stays closed for an amount of a currency without one.
  std::vector<double> balances;
  std::vector<std::uint8_t> open;
  std::vector<std::uint8_t> everHad;
};

}  // namespace bench
