#include "game/scene/EffectsScene.h"

#include "engine/render/WorldSprite.h"
#include "engine/tween/Ease.h"
#include "game/core/Game.h"
#include "game/effects/CurrencySprayer.h"
#include "game/effects/SceneObjectPool.h"

namespace game {

engine::Template MakeCurrencyIconTemplate() {
  return engine::Template("CurrencyIcon", [](engine::SceneObject& icon) {
    auto& sprite = icon.AddComponent<engine::WorldSprite>();
    sprite.Size = {1, 1};
  });
}

void TuneCurrencySprayer(CurrencySprayer& sprayer) {
  using engine::Ease;
  // Out and in-out curves only: every icon leaves briskly, and the pair drawn for x and y
  // bends each flight a little differently without any icon hanging back at the start.
  sprayer.RandomEases = {Ease::OutQuad, Ease::OutCubic, Ease::OutSine, Ease::InOutSine, Ease::InOutQuad,
                         Ease::InOutCubic};
  sprayer.SprayCircleRange = 0.8f;
  sprayer.MinSprayCircleTime = 0.2f;
  sprayer.MaxSprayCircleTime = 0.4f;
  sprayer.MinTargetMoveTime = 0.5f;
  sprayer.MaxTargetMoveTime = 0.9f;
  // About a third of a world unit: a coin a little smaller than a row's sell button.
  sprayer.TargetScale = 0.35f;
  sprayer.StartFadePercentage = 0.7f;
  sprayer.NumEarnedBeforeUsePercentOfBalance = 10;
  sprayer.SpawnedAt0PercentOfBalance = 5;
  sprayer.SpawnedAt100PercentOfBalance = 25;
  sprayer.HardMax = 30;
}

EffectsSceneParts BuildEffectsScene(engine::Scene& scene, Game& game) {
  scene.BeginBuild();
  engine::SceneObject& root = scene.CreateObject("Effects");
  auto& pool = root.AddComponent<SceneObjectPool>();
  auto& sprayer = root.AddComponent<CurrencySprayer>();
  sprayer.CurrencyObjectTemplate = MakeCurrencyIconTemplate();
  TuneCurrencySprayer(sprayer);

  game.Pool = &pool;
  game.CurrencySprayer = &sprayer;
  scene.EndBuild();
  return {engine::Ref<SceneObjectPool>(pool), engine::Ref<game::CurrencySprayer>(sprayer)};
}

}  // namespace game
