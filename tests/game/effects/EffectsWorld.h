// The real game scene on a fake clock (GameHarness), with handy reach into its effects:
// the pool and the spray that Game's start-up prepared and published exactly as in play.
#pragma once

#include <string>

#include "../GameTestSupport.h"
#include "game/effects/CurrencySprayer.h"
#include "game/effects/SceneObjectPool.h"

namespace game::testing {

class EffectsWorld {
 public:
  explicit EffectsWorld(const std::string& contentDirectory) : harness(contentDirectory) {}

  engine::Engine& Engine() { return harness.Engine(); }
  Game& TheGame() { return harness.TheGame(); }
  CurrencySprayer& Sprayer() { return *TheGame().CurrencySprayer; }
  SceneObjectPool& ThePool() { return *TheGame().Pool; }
  Pool& IconPool() { return *ThePool().FindPool(Sprayer().CurrencyObjectTemplate); }
  int FreeIcons() { return static_cast<int>(IconPool().Objects.size()); }

  // Frames of a span that is exact in binary, so sums land exactly on tween ends.
  void Play(double seconds, double frame = 0.0625) {
    for (double done = 0; done < seconds - 1e-9; done += frame) harness.Frame(frame);
  }

 private:
  GameHarness harness;
};

}  // namespace game::testing
