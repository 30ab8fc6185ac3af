// The real game scene on a fake clock, with handy reach into its effects: the pool and the
// spray that Game's start-up prepared and published exactly as in play.
#pragma once

#include <memory>

#include "../GameTestSupport.h"
#include "game/effects/CurrencySprayer.h"
#include "game/effects/SceneObjectPool.h"
#include "game/scene/EffectsScene.h"

namespace game::testing {

class EffectsWorld {
 public:
  explicit EffectsWorld(const std::string& contentDirectory) : clock(std::make_shared<engine::FakeClock>(1.8e9)) {
    engine::EngineOptions options;
    options.TimeSource = clock;
    options.ContentDirectory = contentDirectory;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    game = BuildGameScene(*engineInstance, GameSceneOptions{contentDirectory});
    parts = {game->Pool, game->CurrencySprayer, game->TutorialManager};
  }

  engine::Engine& Engine() { return *engineInstance; }
  Game& TheGame() { return *game; }
  CurrencySprayer& Sprayer() { return *parts.CurrencySprayer; }
  SceneObjectPool& ThePool() { return *parts.Pool; }
  Pool& IconPool() { return *parts.Pool->FindPool(parts.CurrencySprayer->CurrencyObjectTemplate); }
  int FreeIcons() { return static_cast<int>(IconPool().Objects.size()); }

  // Frames of a span that is exact in binary, so sums land exactly on tween ends.
  void Play(double seconds, double frame = 0.0625) {
    for (double done = 0; done < seconds - 1e-9; done += frame) {
      clock->Advance(frame);
      engineInstance->RunFrame(frame);
    }
  }

 private:
  std::shared_ptr<engine::FakeClock> clock;
  std::unique_ptr<engine::Engine> engineInstance;
  engine::Ref<Game> game;
  EffectsSceneParts parts;
};

}  // namespace game::testing
