// CurrencySprayer: shows money being earned. When the player sells goods, a burst of small
// currency icons springs out around the sell button, then flies to the money counter and
// fades out as it arrives. The more of the money balance a sale brought in, the more icons,
// up to HardMax. The icons come from the game's object pool and go back to it when their
// flight ends, so a spray makes no scene objects once the pool is warm.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class SceneObjectPool;
class World;

class CurrencySprayer : public engine::Component {
 public:
  // The engine the component runs in (its clock, input, store and screen), handed in by the
  // scene that makes it; the engine outlives every object of its scene.
  engine::Engine* Engine = nullptr;
  // The world whose balances the spray counts against and the pool its icons come from,
  // handed in by the scene.
  engine::Ref<game::World> World;
  engine::Ref<SceneObjectPool> Pool;
  // How many icons Initialize prepares before the first sale.
  static constexpr int PreparedIcons = 30;

  // The flying icon; its instances carry an engine::WorldSprite.
  engine::Template CurrencyObjectTemplate;
  // The two flight eases are drawn from these; it should not be empty.
  std::vector<engine::Ease> RandomEases;
  // Radius, in world units, of the circle around the start that the icons spring into.
  float SprayCircleRange = 0;
  float MinSprayCircleTime = 0;
  float MaxSprayCircleTime = 0;
  float MinTargetMoveTime = 0;
  float MaxTargetMoveTime = 0;
  // The uniform scale an icon grows to while springing out and keeps while flying.
  float TargetScale = 1;
  // How far into the flight (0..1 of its time) the fade-out begins.
  float StartFadePercentage = 0;
  // Below this money balance the icon count is simply the amount earned.
  int NumEarnedBeforeUsePercentOfBalance = 0;
  // Icon counts for a sale worth 0 % and 100 % of the money balance.
  int SpawnedAt0PercentOfBalance = 0;
  int SpawnedAt100PercentOfBalance = 0;
  int HardMax = 0;

  // The icons of the current spray; one list reused by every spray.
  std::vector<engine::Ref<engine::SceneObject>> poolObjectsNonAlloc;

  // Prepares the game's pool with PreparedIcons inactive icons.
  void Initialize();
  // Sprays icons of currencyId from startPos to endPos (world positions) for currencyCount
  // just earned. The count follows the money balance, whatever the currency shown.
  void Spray(const std::string& currencyId, engine::Vector3 startPos, engine::Vector3 endPos, double currencyCount);
  // The number of icons a spray of currencyCount shows at a money balance of balance.
  int IconCount(double balance, double currencyCount) const;
};

}  // namespace game
