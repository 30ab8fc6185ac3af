#include "game/world/GeneratorSteps.h"

#include <algorithm>

#include "game/world/Generator.h"
#include "game/world/StepLanes.h"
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
  const std::size_t lanes = accumulated.size();
  do {
    // A step goes through the roster a stretch of lanes at a time, each advanced and then
    // handled while its arrays are still in the nearest cache. Handling a lane touches only
    // that lane and the balances, and advancing reads no balance, so the stretches give
    // exactly what one pass over all lanes followed by all the handling gives.
    for (std::size_t first = 0; first < lanes; first += StretchLanes) {
      const std::size_t count = std::min(StretchLanes, lanes - first);
      if (step_lanes::AdvanceRunning(accumulated.data() + first, cycle.data() + first, running.data() + first,
                                     waiting.data() + first, event.data() + first, count, step)) {
        HandleEvents(roster, *economy, step, first, std::min(first + count, used));
      }
    }
    accumulator -= stepLength;
    ++steps;
  } while (accumulator >= stepLength && steps < maxSteps);
  Scatter(roster);
  return steps;
}

void GeneratorSteps::Gather(const std::vector<std::unique_ptr<Generator>>& roster, const Economy& economy) {
  ClearAll(accumulated, cycle, running, waiting, records, inputSlot, inputAmount);
  const CurrencyAccounts& accounts = economy.Account;
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const Generator& generator = *roster[i];
    // An idle generator without a manager stays as it is until someone presses it.
    if (!generator.PlayerOwns || !(generator.Crafting || generator.Managed)) continue;
    accumulated.push_back(generator.AccumulatedTime);
    cycle.push_back(generator.CurrentStage.ProductionSpeed);
    running.push_back(generator.Crafting ? Set : 0);
    waiting.push_back(generator.Crafting ? 0 : Set);
    LaneRecord record;
    record.Position = static_cast<std::uint32_t>(i);
    record.Managed = generator.Managed;
    record.Queued = generator.Queued;
    record.Crafted = generator.ConsumeVar_Crafted;
    // A generator of another economy, or one with a currency that has no account slot (or
    // no sheet record to mark as ever had), goes through its own code.
    bool own = generator.Economy.Get() != &economy;
    const CurrencyValue* output = generator.CurrentStage.CraftingOutput.get();
    record.OutputSlot = NoSlot;
    if (output) {
      record.OutputSlot = accounts.SlotOfRecord(*output->Currency);
      own = own || record.OutputSlot == NoSlot || !accounts.RecordAt(record.OutputSlot);
    }
    record.OutputValue = output ? output->Value : 0.0;
    record.Level = static_cast<double>(generator.CurrentLevel());
    record.FirstInput = static_cast<std::uint32_t>(inputSlot.size());
    for (const SharedCurrencyValue& input : generator.CraftingInputs()) {
      inputSlot.push_back(accounts.SlotOfRecord(*input->Currency));
      inputAmount.push_back(input->Value);
      own = own || inputSlot.back() == NoSlot;
    }
    record.EndInput = static_cast<std::uint32_t>(inputSlot.size());
    record.HandedOver = own;
    records.push_back(record);
  }
  used = records.size();
  // The padding neither runs nor waits, so no step touches it.
  const std::size_t padded = step_lanes::Padded(used);
  accumulated.resize(padded, 0.0f);
  cycle.resize(padded, 0.0f);
  running.resize(padded, 0);
  waiting.resize(padded, 0);
  event.assign(padded, 0);
}

void GeneratorSteps::HandleEvents(const std::vector<std::unique_ptr<Generator>>& roster, Economy& economy,
                                  float step, std::size_t first, std::size_t last) {
  const std::int32_t* flagged = event.data();
  for (std::size_t block = first; block < last; block += Lanes) {
    if (!step_lanes::BlockFlagged(flagged, block)) continue;
    const std::size_t end = std::min(block + Lanes, last);
    for (std::size_t lane = block; lane < end; ++lane) {
      if (!flagged[lane]) continue;
      if (records[lane].HandedOver) {
        HandOver(*roster[records[lane].Position], lane, step);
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
  LaneRecord& record = records[lane];
  const double count = Generator::TakeFinishedCycles(accumulated[lane], cycle[lane]);
  if (record.OutputSlot != NoSlot) economy.DepositAt(record.OutputSlot, count * record.OutputValue * record.Level);
  record.Crafted = true;
  running[lane] = 0;
  if (record.Queued || record.Managed) {
    record.Queued = false;
    StartCycle(economy, lane);
  } else {
    accumulated[lane] = 0;
  }
  waiting[lane] = !running[lane] && record.Managed ? Set : 0;
}

void GeneratorSteps::StartCycle(Economy& economy, std::size_t lane) {
  // As Generator::Craft: every input held first, then every input paid.
  const LaneRecord& record = records[lane];
  const std::uint32_t* slots = inputSlot.data();
  const double* amounts = inputAmount.data();
  for (std::uint32_t input = record.FirstInput; input < record.EndInput; ++input) {
    if (!economy.HasAt(slots[input], amounts[input])) return;
  }
  for (std::uint32_t input = record.FirstInput; input < record.EndInput; ++input) economy.WithdrawAt(slots[input], amounts[input]);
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
    const LaneRecord& record = records[lane];
    Generator& generator = *roster[record.Position];
    generator.AccumulatedTime = accumulated[lane];
    // A handed-over generator's flags were its own all along.
    if (record.HandedOver) continue;
    generator.Crafting = running[lane] != 0;
    generator.Queued = record.Queued;
    generator.ConsumeVar_Crafted = record.Crafted;
  }
}

}  // namespace game
