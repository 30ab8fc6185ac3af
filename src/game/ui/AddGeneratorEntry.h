// AddGeneratorEntry: one row of the add-generator dialog. It shows a generator the player
// may buy now (its product, what a cycle needs, the price of its first level) and a buy
// button that the dialog binds; the button is live only while the price can be paid.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/world/Generator.h"
#include "game/ui/CraftingSlot.h"

namespace engine {
class Button;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class AddGeneratorEntry : public engine::Component {
 public:
  engine::Ref<engine::Label> NameText;
  engine::Ref<engine::Label> CostText;
  std::vector<CraftingSlot> CraftingInputs;
  game::CraftingSlot CraftingOutput;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::RectTransform> ButtonRoot;
  engine::Ref<game::Generator> Generator;

  void Initialize(game::Generator& gen);
  // The buy button follows the balance while the dialog is open.
  void Update() override;
};

}  // namespace game
