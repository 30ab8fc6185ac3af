#include "game/ui/AddGeneratorModal.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Prestige.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"
#include "game/ui/UIParent.h"
#include "game/support/Texts.h"
#include "game/world/World.h"

namespace game {

namespace {

// Whether some owned generator makes this very currency (the same record, not an equal id).
bool MadeByOwnedGenerator(const game::World& game, const Currency* currency) {
  for (const auto& [id, held] : game.Generators) {
    const Generator* other = held.Get();
    if (!other || !other->PlayerOwns) continue;
    const SharedCurrencyValue& output = other->CraftingOutput();
    if (output && output->Currency.get() == currency) return true;
  }
  return false;
}

// The tutorial's lesson is the first run's alone: once a prestige was made, nothing is held
// back, whatever the tutorial's state says.
bool ShowsEverything(const TutorialQuery& tutorial, const game::World* world) {
  if (AskTutorial(tutorial).Done) return true;
  return world && world->Prestige && world->Prestige->PrestigeLevel > 0;
}

}  // namespace

bool AddGeneratorModal::IsOffered(const Generator& gen, const std::string& tabId) const {
  if (gen.PlayerOwns) return false;
  if (gen.Base.Tab != tabId) return false;
  // The generators the tutorial holds back are offered once it is over.
  if (gen.Base.HiddenInTutorial && !ShowsEverything(Tutorial, World.Get())) return false;
  const game::World* world = World.Get();
  if (!world) return false;
  for (const SharedCurrencyValue& input : gen.CraftingInputs()) {
    if (!MadeByOwnedGenerator(*world, input->Currency.get())) return false;
  }
  return true;
}

std::string AddGeneratorModal::EmptyListHint(const std::string& tabId) const {
  const Generator* waiting = nullptr;
  const bool tutorialDone = ShowsEverything(Tutorial, World.Get());
  const game::World* world = World.Get();
  if (!world) return TextOf(MoreToComeHintId);
  for (const auto& [id, held] : world->Generators) {
    const Generator* gen = held.Get();
    if (!gen || gen->PlayerOwns || gen->Base.Tab != tabId || id == Economy::MoneyCurrency) continue;
    if (gen->Base.HiddenInTutorial && !tutorialDone) continue;
    for (const SharedCurrencyValue& input : gen->CraftingInputs()) {
      if (MadeByOwnedGenerator(*world, input->Currency.get())) continue;
      const SharedCurrencyValue& output = gen->CraftingOutput();
      const std::string wanted = output && output->Currency ? output->Currency->DisplayName : id;
      return TextOf("add_crafter.make_to_find", {{"input", input->Currency->DisplayName}, {"output", wanted}});
    }
    if (!waiting) waiting = gen;
  }
  if (!waiting && tutorialDone) return TextOf("add_crafter.all_owned");
  return TextOf(MoreToComeHintId);
}

void AddGeneratorModal::ShowAddGeneratorModal(const std::string& tabId) {
  engine::Scene& scene = GetScene();
  for (const engine::Ref<AddGeneratorEntry>& entry : Entries) {
    if (AddGeneratorEntry* live = entry.Get()) scene.Destroy(live->GetSceneObject());
  }
  Entries.clear();
  shownTabId = tabId;

  engine::SceneObject* parent = EntryParent ? &EntryParent->GetSceneObject() : &GetSceneObject();
  // Without a running game there is nothing to offer, and the dialog opens empty.
  static const World::Roster noRoster;
  const game::World* world = World.Get();
  for (const auto& [id, held] : world ? world->Generators : noRoster) {
    Generator* gen = held.Get();
    if (!gen || !IsOffered(*gen, tabId)) continue;
    engine::SceneObject& made = scene.Instantiate(AddGeneratorEntryTemplate, parent);
    // Named after its generator, so "Offer_stick/BuyButton" finds the stick's buy button.
    made.Name = "Offer_" + id;
    auto* entry = made.GetComponent<AddGeneratorEntry>();
    if (!entry) continue;
    entry->Initialize(*gen);
    if (entry->Button) {
      engine::Ref<Generator> offered(gen);
      engine::Ref<AddGeneratorEntry> row(entry);
      engine::Ref<AddGeneratorModal> self(this);
      entry->Button->OnClick.AddListener([self, offered, row] {
        if (self && offered && row) self->TryPurchase(*offered, *row);
      });
    }
    Entries.emplace_back(entry);
  }
  if (engine::Label* hint = Hint.Get()) hint->Text = Entries.empty() ? EmptyListHint(tabId) : TextOf(MoreToComeHintId);
  if (Modal) Modal->Show();
}

void AddGeneratorModal::TryPurchase(Generator& gen, AddGeneratorEntry& entry) {
  // The purchase makes the row (the game's GeneratorOwned); the dialog only slides it in.
  if (!gen.Upgrade(0)) return;
  GeneratorEntry* row = Screen ? Screen->FindRow(gen.Id()) : nullptr;

  Entries.erase(std::remove(Entries.begin(), Entries.end(), engine::Ref<AddGeneratorEntry>(&entry)), Entries.end());
  GetScene().Destroy(entry.GetSceneObject());

  // A generator without a row (its tab is missing) has nothing to slide in.
  if (row) {
    auto* parts = row->GetComponent<UIParent>();
    engine::SceneObject* sliding = parts ? parts->Get<engine::SceneObject>(SlidingRootId) : nullptr;
    if (sliding) {
      engine::Vector3 at = sliding->Position();
      sliding->SetPosition({SlideInFromWorldX, at.Y, at.Z});
      engine::Tweens::MoveX(*sliding, 0.0f, SlideInSeconds).SetDelay(SlideInDelaySeconds);
    }
  }
  if (Modal) Modal->Hide();
}

}  // namespace game
