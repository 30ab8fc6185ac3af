#include "game/core/GeneratorSteps.h"

#include "game/core/Generator.h"
#include "game/core/StepLanes.h"

namespace game {

using step_lanes::Set;
static_assert(GeneratorSteps::Lanes == step_lanes::Lanes);

void GeneratorSteps::Run(const std::vector<std::unique_ptr<Generator>>& roster, double& accumulator, float step) {
  const double stepLength = static_cast<double>(step);
  if (!(accumulator >= stepLength)) return;
  Gather(roster);
  do {
    if (step_lanes::AdvanceRunning(accumulated.data(), cycle.data(), running.data(), waiting.data(), event.data(),
                                   accumulated.size(), step)) {
      HandleEvents(roster, step);
    }
    accumulator -= stepLength;
  } while (accumulator >= stepLength);
  Scatter(roster);
}

void GeneratorSteps::Gather(const std::vector<std::unique_ptr<Generator>>& roster) {
  position.clear();
  accumulated.clear();
  cycle.clear();
  running.clear();
  waiting.clear();
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const Generator& generator = *roster[i];
    // An idle generator without a manager stays as it is until someone presses it.
    if (!generator.PlayerOwns || !(generator.Crafting || generator.Managed)) continue;
    position.push_back(static_cast<std::uint32_t>(i));
    accumulated.push_back(generator.AccumulatedTime);
    cycle.push_back(generator.CurrentStage.ProductionSpeed);
    running.push_back(generator.Crafting ? Set : 0);
    waiting.push_back(generator.Crafting ? 0 : Set);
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

void GeneratorSteps::HandleEvents(const std::vector<std::unique_ptr<Generator>>& roster, float step) {
  for (std::size_t block = 0; block < used; block += Lanes) {
    if (!step_lanes::BlockFlagged(event.data(), block)) continue;
    for (std::size_t lane = block; lane < block + Lanes && lane < used; ++lane) {
      if (!event[lane]) continue;
      Generator& generator = *roster[position[lane]];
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
  }
}

void GeneratorSteps::Scatter(const std::vector<std::unique_ptr<Generator>>& roster) {
  for (std::size_t lane = 0; lane < used; ++lane) roster[position[lane]]->AccumulatedTime = accumulated[lane];
}

}  // namespace game
