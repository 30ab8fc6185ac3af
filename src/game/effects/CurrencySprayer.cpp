#include "game/effects/CurrencySprayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldSprite.h"
#include "game/config/Configurations.h"
#include "game/world/World.h"
#include "game/economy/Economy.h"
#include "game/effects/SceneObjectPool.h"
#include "game/support/Krel.h"
#include "game/support/Util.h"

namespace game {

namespace {

// Truncates toward zero into an int, after capping at the hard maximum in floating point,
// so that a huge or not-a-number count can never overflow the conversion.
template <class Real>
int TruncatedCount(Real count, int hardMax) {
  if (!(count > 0)) return 0;  // also not-a-number
  if (count >= static_cast<Real>(hardMax)) return hardMax;
  return static_cast<int>(count);
}

}  // namespace

void CurrencySprayer::Initialize() {
  SceneObjectPool* pool = Pool.Get();
  if (!pool) {
    engine::Log::Error("CurrencySprayer: the game has no object pool; sales will show no icons");
    return;
  }
  pool->PreparePool(CurrencyObjectTemplate, PreparedIcons);
}

int CurrencySprayer::IconCount(double balance, double currencyCount) const {
  if (HardMax <= 0) return 0;
  if (balance < static_cast<double>(NumEarnedBeforeUsePercentOfBalance)) {
    return TruncatedCount(std::trunc(currencyCount), HardMax);
  }
  // The share of the balance the sale brought in, in single precision and not clamped: a
  // sale bigger than what is left after it gives more than SpawnedAt100PercentOfBalance.
  const float share = balance > 0 ? static_cast<float>(currencyCount / balance) : 1.0f;
  const float count = static_cast<float>(SpawnedAt0PercentOfBalance) +
                      static_cast<float>(SpawnedAt100PercentOfBalance - SpawnedAt0PercentOfBalance) * share;
  return TruncatedCount(std::trunc(count), HardMax);
}

void CurrencySprayer::Spray(const std::string& currencyId, engine::Vector3 startPos, engine::Vector3 endPos,
                            double currencyCount) {
  if (!(currencyCount > 0)) {
    Krel::LogWarning("Spray called with currencyCount < 0");
    return;
  }
  game::World* game = World.Get();
  if (!game || !game->Economy || !Pool || !game->Configs) {
    engine::Log::Error("CurrencySprayer: Spray needs the game's economy, pool and sheets");
    return;
  }
  SceneObjectPool& pool = *Pool;

  const double balance = game->Economy->Get(Economy::MoneyCurrency);
  const int count = IconCount(balance, currencyCount);

  poolObjectsNonAlloc.clear();
  pool.GetMany(CurrencyObjectTemplate, count, poolObjectsNonAlloc);
  if (poolObjectsNonAlloc.empty()) return;

  const std::shared_ptr<Currency> currency = Util::Get(game->Configs->Currencies, currencyId);
  if (!currency) {
    // The lookup has written its error; icons without a sprite would be invisible, so they
    // go straight back.
    for (const engine::Ref<engine::SceneObject>& icon : poolObjectsNonAlloc) {
      if (icon) pool.Return(*icon, CurrencyObjectTemplate);
    }
    poolObjectsNonAlloc.clear();
    return;
  }

  if (!Engine) {
    engine::Log::Error("CurrencySprayer: made without its engine; the sale shows no icons");
    poolObjectsNonAlloc.clear();
    return;
  }
  engine::Random& random = Engine->GetRandom();
  const float fadeStart = std::clamp(StartFadePercentage, 0.0f, 1.0f);
  const engine::Ref<SceneObjectPool> poolRef(pool);
  const engine::Template recipe = CurrencyObjectTemplate;

  for (const engine::Ref<engine::SceneObject>& iconRef : poolObjectsNonAlloc) {
    engine::SceneObject& icon = *iconRef;
    icon.SetActive(true);

    engine::WorldSprite* sprite = icon.GetComponent<engine::WorldSprite>();
    if (sprite) {
      engine::Tweens::Kill(*sprite);
      sprite->Color = engine::Color::White();
      sprite->Sprite = currency->Icon;
    }
    icon.SetPosition(startPos);
    engine::Tweens::Kill(icon);

    const engine::Vector2 offset = random.InsideUnitCircle() * SprayCircleRange;
    const engine::Vector3 springTarget = startPos + engine::Vector3{offset.X, offset.Y, 0};
    const float springSeconds = random.Range(MinSprayCircleTime, MaxSprayCircleTime);
    const engine::Ease easeX = Util::GetRandom(RandomEases, random).first;
    const engine::Ease easeY = Util::GetRandom(RandomEases, random).first;
    const float flightSeconds = random.Range(MinTargetMoveTime, MaxTargetMoveTime);

    icon.SetLocalScale({0, 0, 0});

    engine::Sequence flight = engine::Tweens::NewSequence();
    flight.SetTarget(icon);
    // Springing out: the move keeps the library's own ease, the growth overshoots a little.
    flight.Append(engine::Tweens::Move(icon, springTarget, springSeconds));
    flight.Join(engine::Tweens::Scale(icon, TargetScale, springSeconds).SetEase(engine::Ease::OutBack));
    // Flying: the icon's container sits at the world origin, so local x and y are world ones.
    flight.Append(engine::Tweens::LocalMoveX(icon, endPos.X, flightSeconds).SetEase(easeX));
    flight.Join(engine::Tweens::LocalMoveY(icon, endPos.Y, flightSeconds).SetEase(easeY));
    if (sprite) {
      engine::Ref<engine::WorldSprite> spriteRef(sprite);
      engine::Tween fade = engine::Tweens::To(
          *sprite, [spriteRef] { return spriteRef ? spriteRef->Color.A : 0.0f; },
          [spriteRef](float alpha) {
            if (spriteRef) spriteRef->Color.A = alpha;
          },
          0.0f, flightSeconds * (1 - fadeStart));
      flight.Insert(springSeconds + flightSeconds * fadeStart, fade);
    }
    flight.OnComplete([poolRef, iconRef, recipe] {
      if (poolRef && iconRef) poolRef->Return(*iconRef, recipe);
    });
  }
}

}  // namespace game
