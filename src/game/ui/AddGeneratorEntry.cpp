/*
 * Fills one offer row from its generator once, in Initialize, then each frame only switches the
 * buy button by whether the first level can be paid.
 */
#include "game/ui/AddGeneratorEntry.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/CurrencyText.h"
#include "game/support/Texts.h"

namespace game {

void AddGeneratorEntry::Initialize(game::Generator& gen) {
  Generator = &gen;
  if (engine::Label* name = NameText.Get()) name->Text = gen.Name();
  if (engine::Label* cost = CostText.Get()) cost->Text = TextOf("add_crafter.buy", {{"price", CurrencyText::UpgradeCostText(gen, 0)}});

  const CurrencyValueList& inputs = gen.CraftingInputs();
  std::size_t shown = 0;
  for (CraftingSlot& slot : CraftingInputs) {
    engine::SceneObject* root = slot.Root.Get();
    // Inputs fill the slots in order and spare slots are hidden: with two inputs and three slots,
    // the third goes dark.
    if (shown < inputs.size()) {
      if (root) root->SetActive(true);
      slot.Initialize(*inputs[shown]);
      ++shown;
    } else if (root) {
      root->SetActive(false);
    }
  }
  if (const SharedCurrencyValue& output = gen.CraftingOutput()) CraftingOutput.Initialize(*output);
}

void AddGeneratorEntry::Update() {
  engine::Button* button = Button.Get();
  game::Generator* generator = Generator.Get();
  // Level argument 0 matches the price written in Initialize.
  if (button && generator) button->Interactable = generator->CanAffordUpgrade(0);
}

}  // namespace game
