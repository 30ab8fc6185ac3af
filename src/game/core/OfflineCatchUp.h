// OfflineCatchUp: the time the player spent away, run as the simulation's own fixed steps but
// in slices, so that a long absence can be caught up over several frames behind a progress
// bar instead of freezing one frame. The whole span goes into the game's accumulator when the
// catch-up begins, exactly as one call of Game::Simulate puts it there, and each slice runs
// the next whole steps of that same loop. Slicing only splits the loop: after the last slice
// the world is the one a single call makes, to the bit, whatever the sizes of the slices.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/Game.h"

namespace game {

class OfflineCatchUp {
 public:
  // Notes the balances for the report and hands secondsCounted to the accumulator; no step
  // runs yet. secondsAway is what the clock told, for the report only.
  OfflineCatchUp(Game& game, double secondsAway, float secondsCounted);

  // Runs the next whole steps, at most maxSteps of them. True once none is left (and also
  // when the game is gone, which leaves nothing to catch up).
  bool RunSlice(std::int64_t maxSteps);
  bool Done() const;
  // How far the catch-up is, from 0 at its start to 1 when it is done.
  float Progress() const;
  std::int64_t StepsRun() const { return stepsRun; }
  // What the time away made; the whole of it once Done.
  OfflineProgress Result() const;
  // The sums of every balance before the catch-up and now, for the log.
  double SumBefore() const { return sumBefore; }
  double SumNow() const;
  // The time the slices took, on the engine's clock, added up by whoever runs them.
  double ElapsedMilliseconds = 0;

 private:
  engine::Ref<Game> game;
  std::vector<std::pair<std::string, double>> balancesBefore;
  double sumBefore = 0;
  double secondsAway = 0;
  float secondsCounted = 0;
  // What the accumulator held once the span was in it, the measure of Progress.
  double accumulatorAtStart = 0;
  std::int64_t stepsRun = 0;
};

}  // namespace game
