// CraftingSlot: the small icon-and-amount view of one amount of a currency, as generator
// rows and add-generator dialog rows show their products and inputs. The slot's parts are
// set in a template; the owner shows and hides its root.
#pragma once

#include "engine/scene/Ref.h"
#include "game/config/CurrencyValue.h"

namespace engine {
class SceneObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class CraftingSlot {
 public:
  engine::Ref<engine::SceneObject> Root;
  engine::Ref<engine::Image> Icon;
  // Optional: a slot without it shows only the icon.
  engine::Ref<engine::Label> Count;
  // Only generator rows tint it.
  engine::Ref<engine::Image> Background;

  // The rectangle of Root, known once Initialize has run; the target of the slot's punches.
  const engine::Ref<engine::RectTransform>& RootRect() const { return rootRect; }

  // Shows the currency's icon and, when the slot has a count, the amount in general form.
  void Initialize(const CurrencyValue& value);

 private:
  engine::Ref<engine::RectTransform> rootRect;
};

}  // namespace game
