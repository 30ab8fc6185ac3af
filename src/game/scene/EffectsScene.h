// The effects' part of the scene: the object pool, the currency spray with its icon template
// and tuning, and (with the main screen) the first-run tutorial with its pointer template.
// The main scene builder calls BuildEffectsScene inside its build scope, before Game wakes,
// so Game's start-up finds every reference set.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {
class Engine;
class Resources;
}

namespace game {

class CurrencySprayer;
class Game;
class GameUI;
class SceneObjectPool;
class SoundCues;
class TutorialManager;

struct EffectsSceneParts {
  engine::Ref<SceneObjectPool> Pool;
  engine::Ref<game::CurrencySprayer> CurrencySprayer;
  engine::Ref<game::TutorialManager> TutorialManager;
  engine::Ref<SoundCues> Sounds;
};

// Makes the root object "Effects" (at the world origin) with the pool, the spray and the
// sound cues, and the object "Tutorial" with the tutorial; tunes them and sets the game's
// Pool, CurrencySprayer and TutorialManager. Sprites come from the running engine's resources.
EffectsSceneParts BuildEffectsScene(engine::Engine& engine, Game& game, engine::Ref<GameUI> screen);

// A world sprite one world unit across; the spray sets its sprite and colour per flight.
engine::Template MakeCurrencyIconTemplate();
// The spray's look: how far the icons spring, how long they fly, how many a sale shows.
void TuneCurrencySprayer(CurrencySprayer& sprayer);
// The tutorial's hand: a UI image whose fingertip sits on the pointed-at pivot and taps
// towards it forever. Without the sprite (missing content) it is a plain marker of a colour.
engine::Template MakeTutorialPointerTemplate(engine::Resources& resources);

}  // namespace game
