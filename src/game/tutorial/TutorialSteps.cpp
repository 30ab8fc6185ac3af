// The tutorial's step routine: the four lessons in order, each waiting for the game state
// that shows the player did what was asked.
#include "game/tutorial/TutorialManager.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Canvas.h"
#include "game/core/Game.h"
#include "game/core/Generator.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"
#include "game/support/Util.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"

namespace game {

namespace {

using engine::RectTransform;
using engine::Ref;

// The live generator of that id, read afresh at every test of a wait, or nullptr. Quiet on
// purpose: a wait tests once a frame, and the step that began it already checked the id.
Generator* LiveGenerator(const Ref<Game>& game, const std::string& id) {
  if (!game) return nullptr;
  auto found = game->Generators.find(id);
  return found == game->Generators.end() ? nullptr : found->second.Get();
}

// A step needs an element that is gone: the tutorial stops where it is, for this run.
bool Present(const Ref<RectTransform>& element, const char* what) {
  if (element) return true;
  Krel::LogError("Tutorial stopped: ", what, " is missing");
  return false;
}

}  // namespace

// Every wait is a named local, never a temporary inside the co_await: the compiler we build
// with destroys the temporaries of a co_await expression twice when the routine is dropped
// while it waits there (as it is when the scene goes), and the conditions hold references.
engine::Routine TutorialManager::TutorialSteps() {
  const Ref<Game> game = Game::Instance;
  if (!game || !game->UI || !game->Economy) {
    engine::Log::Error("Tutorial stopped: it needs the game with its main screen and economy");
    co_return;
  }
  const Ref<GameUI> ui = game->UI;

  // Step 1: upgrade wood. Everything but its upgrade button waits for later.
  const std::shared_ptr<GameUI::TabData> woodTab = Util::Get(ui->Tabs, WoodTab);
  if (!woodTab) co_return;
  CraftingCanvas* crafting = woodTab->Canvas ? woodTab->Canvas->GetComponent<CraftingCanvas>() : nullptr;
  if (!crafting) {
    Krel::LogError("Tutorial stopped: the canvas of the tab ", WoodTab, " has no CraftingCanvas");
    co_return;
  }
  const Ref<RectTransform> addGenButton = crafting->AddGeneratorButtonRoot;
  const Ref<GeneratorEntry> woodRow = Util::Get(ui->AllGenerators, WoodId);
  if (!woodRow) co_return;
  const Ref<RectTransform> woodUpgradeButton = woodRow->UpgradeButtonRoot;
  const Ref<RectTransform> woodSellButton = woodRow->SellButtonRoot;
  if (!Present(addGenButton, "the add-generator button") || !Present(woodUpgradeButton, "the wood upgrade button") ||
      !Present(woodSellButton, "the wood sell button")) {
    co_return;
  }
  if (!Util::Get(game->Generators, WoodId)) co_return;

  AuthorityOverAddGenButton = true;
  addGenButton->GetSceneObject().SetActive(false);
  woodSellButton->GetSceneObject().SetActive(false);
  ShowPointer(woodUpgradeButton);
  engine::WaitUntil woodUpgraded = WaitUntil([game] {
    Generator* wood = LiveGenerator(game, WoodId);
    return wood && wood->CurrentLevel() > WoodLevelToReach;
  });
  co_await woodUpgraded;

  // Step 2: sell the wood for money.
  HidePointer(woodUpgradeButton);
  if (!Present(woodSellButton, "the wood sell button")) co_return;
  woodSellButton->GetSceneObject().SetActive(true);
  ShowPointer(woodSellButton);
  engine::WaitUntil woodSold = WaitUntil(
      [game] { return game && game->Economy && game->Economy->Get(Economy::MoneyCurrency) >= MoneyToReach; });
  co_await woodSold;

  // Step 3: open the add-generator dialog. From here on the main screen decides about its
  // button again.
  HidePointer(woodSellButton);
  if (!Present(addGenButton, "the add-generator button")) co_return;
  addGenButton->GetSceneObject().SetActive(true);
  AuthorityOverAddGenButton = false;
  ShowPointer(addGenButton);
  const Ref<AddGeneratorModal> dialog = ui ? ui->AddGeneratorModal : Ref<AddGeneratorModal>();
  if (!dialog || !dialog->Modal) {
    engine::Log::Error("Tutorial stopped: the main screen has no add-generator dialog");
    co_return;
  }
  const Ref<Modal> dialogModal = dialog->Modal;
  engine::WaitUntil dialogOpened = WaitUntil([dialogModal] { return dialogModal && dialogModal->IsOpen(); });
  co_await dialogOpened;

  // Step 4: buy the stick generator from the dialog.
  HidePointer(addGenButton);
  if (!dialog) {
    engine::Log::Error("Tutorial stopped: the add-generator dialog is gone");
    co_return;
  }
  Ref<RectTransform> buyButton;
  for (const Ref<AddGeneratorEntry>& entry : dialog->Entries) {
    if (entry && entry->Generator && entry->Generator->Id() == StickId) {
      buyButton = entry->ButtonRoot;
      break;
    }
  }
  if (!buyButton) {
    Krel::LogError("Tutorial stopped: the add-generator dialog offers no ", StickId);
    co_return;
  }
  if (!Util::Get(game->Generators, StickId)) co_return;
  ShowPointer(buyButton);
  engine::WaitUntil stickBought = WaitUntil([game] {
    Generator* stick = LiveGenerator(game, StickId);
    return stick && stick->PlayerOwns;
  });
  co_await stickBought;

  // Done: never again on this installation.
  HidePointer(buyButton);
  engine::Engine::Current().GetPreferences().SetInt(FinishedTutorialKey, 1);
  DoneTutorial = true;
}

}  // namespace game
