#include "game/core/GeneratorSteps.h"

#include "game/core/Generator.h"
#include "game/core/StepLanes.h"
#include "game/economy/Economy.h"

namespace game {

namespace {

using step_lanes::Set;
constexpr CurrencyAccounts::Slot NoSlot = CurrencyAccounts::NoSlot;

template <class... Lists>
void ClearAll(Lists&... lists) {
  (lists.clear(), ...);
}

}  // namespace

static_assert(GeneratorSteps::Lanes == step_lanes::Lanes);

std::int64_t GeneratorSteps::Run(const std::vector<std::unique_ptr<Generator>>& roster, double& accumulator,
                                 float step, std::int64_t maxSteps) {
  const double stepLength = static_cast<double>(step);
  if (!(accumulator >= stepLength) || maxSteps <= 0) return 0;
  std::int64_t steps = 0;
  // Every generator of a roster pays into the same economy; without one no cycle can end
  // or start, and the generators' own code reports that as it always has.
  Economy* economy = nullptr;
  for (const auto& generator : roster) {
    if ((economy = generator->Economy.Get())) break;
  }
  if (!economy) {
    do {
      for (const auto& generator : roster) generator->Update(step);
      accumulator -= stepLength;
      ++steps;
    } while (accumulator >= stepLength && steps < maxSteps);
    return steps;
  }
  Gather(roster, *economy);
  do {
    if (step_lanes::AdvanceRunning(accumulated.data(), cycle.data(), running.data(), waiting.data(), event.data(),
                                   accumulated.size(), step)) {
      HandleEvents(roster, *economy, step);
    }
    accumulator -= stepLength;
    ++steps;
  } while (accumulator >= stepLength && steps < maxSteps);
  Scatter(roster);
  return steps;
}

void GeneratorSteps::Gather(const std::vector<std::unique_ptr<Generator>>& roster, const Economy& economy) {
  ClearAll(accumulated, cycle, running, waiting, position, handedOver, managed, queued, crafted, outputSlot,
           outputValue, level, firstInput, inputSlot, inputAmount);
  const CurrencyAccounts& accounts = economy.Account;
  firstInput.push_back(0);
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const Generator& generator = *roster[i];
    // An idle generator without a manager stays as it is until someone presses it.
    if (!generator.PlayerOwns || !(generator.Crafting || generator.Managed)) continue;
    position.push_back(static_cast<std::uint32_t>(i));
    accumulated.push_back(generator.AccumulatedTime);
    cycle.push_back(generator.CurrentStage.ProductionSpeed);
    running.push_back(generator.Crafting ? Set : 0);
    waiting.push_back(generator.Crafting ? 0 : Set);
    managed.push_back(generator.Managed);
    queued.push_back(generator.Queued);
    crafted.push_back(generator.ConsumeVar_Crafted);
    // A generator of another economy, or one with a currency that has no account slot (or
    // no sheet record to mark as ever had), goes through its own code.
    bool own = generator.Economy.Get() != &economy;
    const CurrencyValue* output = generator.CurrentStage.CraftingOutput.get();
    CurrencyAccounts::Slot slot = NoSlot;
    if (output) {
      slot = accounts.SlotOfRecord(*output->Currency);
      own = own || slot == NoSlot || !accounts.RecordAt(slot);
    }
    outputSlot.push_back(slot);
    outputValue.push_back(output ? output->Value : 0.0);
    level.push_back(static_cast<double>(generator.CurrentLevel()));
    for (const SharedCurrencyValue& input : generator.CraftingInputs()) {
      inputSlot.push_back(accounts.SlotOfRecord(*input->Currency));
      inputAmount.push_back(input->Value);
      own = own || inputSlot.back() == NoSlot;
    }
    firstInput.push_back(static_cast<std::uint32_t>(inputSlot.size()));
    handedOver.push_back(own);
  }
  used = position.size();
  // The padding neither runs nor waits, so no step touches it.
  const std::size_t padded = step_lanes::Padded(used);
  accumulated.resize(padded, 0.0f);
  cycle.resize(padded, 0.0f);
  running.resize(padded, 0);
  waiting.resize(padded, 0);
  event.assign(padded, 0);
}

void GeneratorSteps::HandleEvents(const std::vector<std::unique_ptr<Generator>>& roster, Economy& economy,
                                  float step) {
  for (std::size_t block = 0; block < used; block += Lanes) {
    if (!step_lanes::BlockFlagged(event.data(), block)) continue;
    for (std::size_t lane = block; lane < block + Lanes && lane < used; ++lane) {
      if (!event[lane]) continue;
      if (handedOver[lane]) {
        HandOver(*roster[position[lane]], lane, step);
        continue;
      }
      if (!running[lane]) {
        // Idle and managed: it tries to start, and a cycle that starts takes this step.
        StartCycle(economy, lane);
        if (!running[lane]) continue;
        accumulated[lane] += step;
        if (accumulated[lane] < cycle[lane]) continue;
      }
      FinishCycles(economy, lane);
    }
  }
}

void GeneratorSteps::FinishCycles(Economy& economy, std::size_t lane) {
  const double count = Generator::TakeFinishedCycles(accumulated[lane], cycle[lane]);
  if (outputSlot[lane] != NoSlot) economy.DepositAt(outputSlot[lane], count * outputValue[lane] * level[lane]);
  crafted[lane] = 1;
  running[lane] = 0;
  if (queued[lane] || managed[lane]) {
    queued[lane] = 0;
    StartCycle(economy, lane);
  } else {
    accumulated[lane] = 0;
  }
  waiting[lane] = !running[lane] && managed[lane] ? Set : 0;
}

void GeneratorSteps::StartCycle(Economy& economy, std::size_t lane) {
  // As Generator::Craft: every input held first, then every input paid.
  const std::uint32_t end = firstInput[lane + 1];
  for (std::uint32_t input = firstInput[lane]; input < end; ++input) {
    if (!economy.HasAt(inputSlot[input], inputAmount[input])) return;
  }
  for (std::uint32_t input = firstInput[lane]; input < end; ++input) economy.WithdrawAt(inputSlot[input], inputAmount[input]);
  running[lane] = Set;
  waiting[lane] = 0;
}

void GeneratorSteps::HandOver(Generator& generator, std::size_t lane, float step) {
  generator.AccumulatedTime = accumulated[lane];
  if (running[lane]) {
    // The step is already added: what is left of Update is the end of the cycle.
    generator.FinishCycles();
  } else {
    // Idle and managed: the whole step of Update, which tries to start a cycle first.
    generator.Update(step);
  }
  accumulated[lane] = generator.AccumulatedTime;
  running[lane] = generator.Crafting ? Set : 0;
  waiting[lane] = !generator.Crafting && generator.Managed ? Set : 0;
}

void GeneratorSteps::Scatter(const std::vector<std::unique_ptr<Generator>>& roster) {
  for (std::size_t lane = 0; lane < used; ++lane) {
    Generator& generator = *roster[position[lane]];
    generator.AccumulatedTime = accumulated[lane];
    // A handed-over generator's flags were its own all along.
    if (handedOver[lane]) continue;
    generator.Crafting = running[lane] != 0;
    generator.Queued = queued[lane];
    generator.ConsumeVar_Crafted = crafted[lane];
  }
}

}  // namespace game
