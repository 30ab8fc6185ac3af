#include "game/scene/EffectsScene.h"

#include "engine/runtime/Engine.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldSprite.h"
#include "game/core/Game.h"
#include "game/effects/CurrencySprayer.h"
#include "game/effects/SceneObjectPool.h"
#include "game/effects/SoundCues.h"
#include "game/scene/ScreenDialogs.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/tutorial/TutorialManager.h"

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

engine::Template MakeTutorialPointerTemplate(engine::Resources& resources) {
  const engine::Sprite hand = resources.LoadSprite("ui/pointer");
  return engine::Template("TutorialPointer", [hand](engine::SceneObject& pointer) {
    // The pointer's own rectangle is a point on the target's pivot; the hand hangs below it.
    auto& rect = pointer.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, 0});

    engine::SceneObject& handObject = pointer.GetScene().CreateObject("Hand", &pointer);
    auto& handRect = handObject.AddComponent<engine::RectTransform>();
    handRect.SetSizeDelta({150, 150});
    // The fingertip of the hand sprite, in 0..1 of the sprite from its lower left corner:
    // with the pivot there, the tip touches whatever the pointer is placed on.
    handRect.SetPivot({0.38f, 0.91f});
    handRect.SetAnchoredPosition({0, 0});
    auto& image = handObject.AddComponent<engine::Image>();
    image.Sprite = hand;
    image.PreserveAspect = true;
    // A pointer must never take the press meant for the button under it.
    image.RaycastTarget = false;
    if (!hand) {
      image.Color = {1.0f, 0.8f, 0.2f, 0.9f};
      image.CornerRadius = 30;
    }

    // The step's words on a dark pill; the tutorial places it beside the hand.
    engine::RectTransform& words = kit::Box(pointer, "Words", kit::Center, {0, 0}, {600, 100});
    kit::Paint(words, style::ChocolateDark, 50).RaycastTarget = false;
    kit::Text(kit::Fill(words.GetSceneObject(), "Text", 28, 0, 28, 4), "",
              {style::SmallFont + 2, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20, true});
    words.GetSceneObject().SetActive(false);

    // A gentle tap: down and away from the target, then back onto it, forever.
    engine::Sequence tap = engine::Tweens::NewSequence();
    tap.SetTarget(handObject);
    tap.Append(engine::Tweens::LocalMoveY(handObject, -30, 0.45f).SetEase(engine::Ease::InOutSine));
    tap.Append(engine::Tweens::LocalMoveY(handObject, 0, 0.45f).SetEase(engine::Ease::InOutSine));
    tap.AppendInterval(0.15f);
    tap.SetLoops(-1);
  });
}

EffectsSceneParts BuildEffectsScene(engine::Engine& engine, Game& game, engine::Ref<GameUI> screen) {
  engine::Scene& scene = engine.GetScene();
  scene.BeginBuild();
  engine::SceneObject& root = scene.CreateObject("Effects");
  auto& pool = root.AddComponent<SceneObjectPool>();
  auto& sprayer = root.AddComponent<CurrencySprayer>();
  sprayer.World = &game.World;
  sprayer.Engine = &engine;
  sprayer.Pool = &pool;
  sprayer.CurrencyObjectTemplate = MakeCurrencyIconTemplate();
  TuneCurrencySprayer(sprayer);
  auto& sounds = root.AddComponent<SoundCues>();

  engine::SceneObject& tutorialObject = scene.CreateObject("Tutorial");
  auto& tutorial = tutorialObject.AddComponent<TutorialManager>();
  tutorial.World = &game.World;
  tutorial.Screen = std::move(screen);
  tutorial.Engine = &engine;
  tutorial.PointerTemplate = MakeTutorialPointerTemplate(engine.GetResources());
  // Above the main screen (0) and its hint, below every dialog (10 and up).
  engine::Canvas& layer = kit::RootCanvas(scene, "TutorialLayer", 7);
  tutorial.PointerLayer = &kit::Fill(layer.GetSceneObject(), "Pointers");

  game.Pool = &pool;
  game.CurrencySprayer = &sprayer;
  game.TutorialManager = &tutorial;
  scene.EndBuild();
  return {engine::Ref<SceneObjectPool>(pool), engine::Ref<game::CurrencySprayer>(sprayer),
          engine::Ref<TutorialManager>(tutorial), engine::Ref<SoundCues>(sounds)};
}

}  // namespace game
