/*
 * Fills a slot from one currency amount and looks up the rectangle behind RootRect anew on each
 * call, so a slot without a root ends up with none.
 */
#include "game/ui/CraftingSlot.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/DisplayNumber.h"

namespace game {

void CraftingSlot::Initialize(const CurrencyValue& value) {
  // An amount without a currency gets a default sprite, replacing any earlier icon.
  if (engine::Image* icon = Icon.Get()) icon->Sprite = value.Currency ? value.Currency->Icon : engine::Sprite();
  engine::SceneObject* root = Root.Get();
  rootRect = root ? root->GetComponent<engine::RectTransform>() : nullptr;
  if (engine::Label* count = Count.Get()) count->Text = DisplayNumber::RecipeAmount(value.Value);
}

}  // namespace game
