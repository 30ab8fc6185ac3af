/*
 * Copies a game's steppable state into flat arrays, replays fixed steps on the copy and compares
 * the result with the game bit by bit. Reset comes first, since it sizes the arrays that Run and
 * Matches index. In each step AdvanceRunning works on the lane arrays and fills the event flags,
 * and HandleEvents then takes the flagged lanes through FinishCycles and Craft, which move amounts
 * between the shared account arrays. Matches only means something once the game has simulated the
 * same span from the state Reset copied.
 */
#include "StepFloor.h"

#include <bit>
#include <cmath>
#include <memory>

#include "BenchSupport.h"
#include "game/core/Game.h"
#include "game/world/StepLanes.h"
#include "game/economy/Economy.h"

namespace bench {

namespace {

using game::step_lanes::Set;

// The game counts more whole cycles than this at once by division.
constexpr float ManyCycles = 1024;

// Stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void StepFloor::Reset(const game::Game& game) {
  const game::CurrencyAccounts& accounts = game.Economy->Account;
  // One past the last real slot. With 12 accounts it is 12 and the account arrays hold 13 entries,
  // the last of them never opened.
  const auto closed = static_cast<std::uint32_t>(accounts.SlotCount());
  auto slotOf = [&](const game::Currency& currency) {
    const game::CurrencyAccounts::Slot slot = accounts.SlotOfRecord(currency);
    return slot == game::CurrencyAccounts::NoSlot ? closed : slot;
  };
  balances.assign(closed + 1, 0.0);
  open.assign(closed + 1, 0);
  everHad.assign(closed + 1, 0);
  for (std::uint32_t slot = 0; slot < closed; ++slot) {
    open[slot] = accounts.IsOpen(slot);
    balances[slot] = accounts.BalanceAt(slot);
    everHad[slot] = accounts.RecordAt(slot) && accounts.RecordAt(slot)->HasEverHad;
  }

  for (auto* lanes : {&accumulated, &cycle}) lanes->clear();
  for (auto* lanes : {&running, &waiting}) lanes->clear();
  for (auto* lanes : {&position, &outputSlot, &firstInput, &inputSlot}) lanes->clear();
  for (auto* lanes : {&managed, &queued, &crafted}) lanes->clear();
  for (auto* lanes : {&outputValue, &level, &inputAmount}) lanes->clear();
  // The leading 0 gives firstInput one entry more than there are lanes, so Craft can read
  // firstInput[lane + 1] for the last lane too. Lanes with 2, 0 and 3 inputs give 0, 2, 2, 5.
  firstInput.push_back(0);
  for (std::size_t i = 0; i < game.GeneratorsList.size(); ++i) {
    const game::Generator& generator = *game.GeneratorsList[i];
    if (!generator.PlayerOwns || !(generator.Crafting || generator.Managed)) continue;
    position.push_back(static_cast<std::uint32_t>(i));
    accumulated.push_back(generator.AccumulatedTime);
    cycle.push_back(generator.CurrentStage.ProductionSpeed);
    // The filter above lets an idle generator through only if it is managed, so each lane starts
    // with exactly one of the two masks set.
    running.push_back(generator.Crafting ? Set : 0);
    waiting.push_back(generator.Crafting ? 0 : Set);
    managed.push_back(generator.Managed);
    queued.push_back(generator.Queued);
    crafted.push_back(generator.ConsumeVar_Crafted);
    const game::CurrencyValue* output = generator.CurrentStage.CraftingOutput.get();
    outputSlot.push_back(output ? slotOf(*output->Currency) : closed);
    outputValue.push_back(output ? output->Value : 0.0);
    level.push_back(static_cast<double>(generator.CurrentLevel()));
    for (const game::SharedCurrencyValue& input : generator.CraftingInputs()) {
      inputSlot.push_back(slotOf(*input->Currency));
      inputAmount.push_back(input->Value);
    }
    firstInput.push_back(static_cast<std::uint32_t>(inputSlot.size()));
  }
  used = position.size();
  const std::size_t padded = game::step_lanes::Padded(used);
  accumulated.resize(padded, 0.0f);
  cycle.resize(padded, 0.0f);
  running.resize(padded, 0);
  waiting.resize(padded, 0);
  event.assign(padded, 0);
}

void StepFloor::Run(double accumulator, float step) {
  const double stepLength = static_cast<double>(step);
  // Counts steps by repeated subtraction, so the rounding of the accumulator decides how many run.
  // A remainder shorter than a step is dropped: 1.1 s at a step of 0.5 runs two. The step must be
  // above zero or the loop would not end.
  while (accumulator >= stepLength) {
    if (game::step_lanes::AdvanceRunning(accumulated.data(), cycle.data(), running.data(), waiting.data(),
                                         event.data(), accumulated.size(), step)) {
      HandleEvents(step);
    }
    accumulator -= stepLength;
  }
}

// Lanes are handled in ascending order, which is roster order. What one lane deposits can be spent
// by a later lane in the same step, but by an earlier one only in a later step.
void StepFloor::HandleEvents(float step) {
  for (std::size_t block = 0; block < used; block += Lanes) {
    if (!game::step_lanes::BlockFlagged(event.data(), block)) continue;
    for (std::size_t lane = block; lane < block + Lanes && lane < used; ++lane) {
      if (!event[lane]) continue;
      if (!running[lane]) {
        // Idle and managed: it tries to start, and a cycle that starts takes the step.
        Craft(lane);
        // The inputs were not there: the lane keeps its waiting mask and its time.
        if (!running[lane]) continue;
        accumulated[lane] += step;
        if (accumulated[lane] < cycle[lane]) continue;
      }
      FinishCycles(lane);
    }
  }
}

void StepFloor::FinishCycles(std::size_t lane) {
  float& time = accumulated[lane];
  const float length = cycle[lane];
  double count = 0;
  // Subtracting floats one cycle at a time may round where fmod does not, so moving this limit can
  // change the last bits of the time left.
  if (time / length < ManyCycles) {
    do {
      time -= length;
      ++count;
    } while (time >= length);
  } else {
    count = std::floor(static_cast<double>(time) / static_cast<double>(length));
    time = std::fmod(time, length);
  }
  // Deposited before the restart below, so a generator can spend its own output. Time 2.5 with
  // length 1 gives two cycles and leaves 0.5; at value 3 and level 50 that deposits 300.
  Deposit(outputSlot[lane], count * outputValue[lane] * level[lane]);
  crafted[lane] = 1;
  running[lane] = 0;
  // The time left over carries into the next cycle, and stays even when Craft cannot start one.
  // Only a lane that is neither queued nor managed drops it.
  if (queued[lane] || managed[lane]) {
    queued[lane] = 0;
    Craft(lane);
  } else {
    time = 0;
  }
  // A managed lane that could not restart waits and is tried again. An unmanaged one ends with
  // both masks clear.
  waiting[lane] = !running[lane] && managed[lane] ? Set : 0;
}

void StepFloor::Craft(std::size_t lane) {
  const std::uint32_t first = firstInput[lane];
  const std::uint32_t end = firstInput[lane + 1];
  // All inputs are checked before the first is withdrawn, so a missing one leaves every balance as
  // it was.
  for (std::uint32_t input = first; input < end; ++input) {
    if (!Has(inputSlot[input], inputAmount[input])) return;
  }
  for (std::uint32_t input = first; input < end; ++input) Withdraw(inputSlot[input], inputAmount[input]);
  running[lane] = Set;
  waiting[lane] = 0;
}

// Compares whole units: a balance of 9.99 does not cover 10. An amount of zero or less passes even
// on a slot that is not open.
bool StepFloor::Has(std::uint32_t slot, double amount) const {
  if (amount <= 0) return true;
  return open[slot] && std::floor(balances[slot]) >= std::floor(amount);
}

void StepFloor::Withdraw(std::uint32_t slot, double amount) {
  if (open[slot] && balances[slot] >= amount) balances[slot] -= amount;
}

void StepFloor::Deposit(std::uint32_t slot, double amount) {
  // A stage without an output deposits into the closed slot, which no input reads.
  if (slot + 1 == balances.size()) return;
  // The first deposit opens an account, even when the amount is zero.
  open[slot] = 1;
  balances[slot] += amount;
  everHad[slot] = 1;
}

bool StepFloor::Matches(const game::Game& game, std::string& difference) const {
  const game::CurrencyAccounts& accounts = game.Economy->Account;
  if (accounts.SlotCount() + 1 != balances.size()) {
    difference = "the game has a different number of accounts";
    return false;
  }
  for (std::uint32_t slot = 0; slot + 1 < balances.size(); ++slot) {
    const bool gameHad = accounts.RecordAt(slot) && accounts.RecordAt(slot)->HasEverHad;
    if (accounts.IsOpen(slot) != static_cast<bool>(open[slot]) || !SameBits(accounts.BalanceAt(slot), balances[slot]) ||
        gameHad != static_cast<bool>(everHad[slot])) {
      // The message shows only balances, so two equal numbers in it mean that the open or everHad
      // flag differs.
      difference = Format("balance of %s: %.17g in the game, %.17g in the floor", accounts.IdAt(slot).c_str(),
                          accounts.BalanceAt(slot), balances[slot]);
      return false;
    }
  }
  for (std::size_t lane = 0; lane < used; ++lane) {
    const game::Generator& generator = *game.GeneratorsList[position[lane]];
    if (!SameBits(generator.AccumulatedTime, accumulated[lane]) || generator.Crafting != static_cast<bool>(running[lane]) ||
        generator.Queued != static_cast<bool>(queued[lane]) ||
        generator.ConsumeVar_Crafted != static_cast<bool>(crafted[lane])) {
      difference = Format("generator %s: accumulated %.9g in the game, %.9g in the floor", generator.Id().c_str(),
                          static_cast<double>(generator.AccumulatedTime), static_cast<double>(accumulated[lane]));
      return false;
    }
  }
  return true;
}

}  // namespace bench
