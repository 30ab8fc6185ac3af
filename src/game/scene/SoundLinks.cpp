// Which happenings the game's sounds answer. The model and the UI toolkit emit; this file
// only turns each into a request to the sound cues, which pick what plays.
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/effects/SoundCues.h"
#include "game/progression/Achievements.h"
#include "game/scene/EffectsScene.h"
#include "game/scene/SceneLinks.h"
#include "game/ui/Modal.h"

namespace game {

void ConnectSounds(Game& game, const EffectsSceneParts& effects, SceneLinks& links) {
  const engine::Ref<SoundCues> cues = effects.Sounds;
  SoundCues* live = cues.Get();
  if (!live) return;
  auto request = [cues](SoundCue cue) {
    if (SoundCues* sounds = cues.Get()) sounds->Request(cue);
  };
  links.Connections.push_back(engine::UiSystem::Of(engine::Engine::Current())
                                  .ButtonPressed.Connect([request](engine::Button&) { request(SoundCue::Tap); }));
  // Any dialog of this scene, those added later included; another engine's are not ours.
  links.Connections.push_back(Modal::AnyOpened().Connect([request, scene = &live->GetScene()](Modal& modal) {
    if (&modal.GetScene() == scene) request(SoundCue::DialogOpened);
  }));
  if (game.Economy) {
    // A sale made on the screen rings; the automatic sales, every frame, stay quiet.
    links.Connections.push_back(game.Economy->Sold.Connect([request](const Sale& sale) {
      if (sale.Source) request(SoundCue::Sale);
    }));
  }
  links.Connections.push_back(game.PurchaseMade.Connect([request] { request(SoundCue::Purchase); }));
  links.Connections.push_back(
      game.MilestoneReached.Connect([request](Generator&) { request(SoundCue::Milestone); }));
  if (game.Achievements) {
    links.Connections.push_back(
        game.Achievements->Unlocked.Connect([request](const Achievement&) { request(SoundCue::Milestone); }));
  }
}

}  // namespace game
