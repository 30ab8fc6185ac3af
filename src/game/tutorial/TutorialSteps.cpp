// The tutorial's step routine: the four lessons in order, each waiting for the game state
// that shows the player did what was asked.
#include "game/tutorial/TutorialManager.h"

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"
#include "game/support/Util.h"
#include "game/tutorial/TutorialTexts.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/Modal.h"
#include "game/world/World.h"
#include "game/support/Texts.h"

namespace game {

namespace {

using engine::RectTransform;
using engine::Ref;

// The live generator of that id, read afresh at every test of a wait, or nullptr. Quiet on
// purpose: a wait tests once a frame, and the step that began it already checked the id.
Generator* LiveGenerator(const Ref<game::World>& game, const std::string& id) {
  if (!game) return nullptr;
  auto found = game->Generators.find(id);
  return found == game->Generators.end() ? nullptr : found->second.Get();
}

}  // namespace

// Every wait is a named local, never a temporary inside the co_await: the compiler we build
// with destroys the temporaries of a co_await expression twice when the routine is dropped
// while it waits there (as it is when the scene goes), and the conditions hold references.
//
// A player can get ahead of the lesson without pressing what it points at: the balance bot
// plays for a while, or the save comes from a balance run. Every wait therefore also ends
// once "stick" is owned, the goal of the last step, and a lesson that cannot go on ends the
// tutorial for good instead of holding back the generators it hides.
engine::Routine TutorialManager::TutorialSteps() {
  const Ref<game::World> game = World;
  const Ref<GameUI> ui = Screen;
  if (!game || !ui || !game->Economy) {
    engine::Log::Error("Tutorial stopped: it needs the game with its main screen and economy");
    co_return;
  }
  auto stickOwned = [game] {
    Generator* stick = LiveGenerator(game, StickId);
    return stick && stick->PlayerOwns;
  };

  // Step 1: upgrade wood. Everything but its upgrade button waits for later.
  const std::shared_ptr<GameUI::TabData> woodTab = Util::Get(ui->Tabs, WoodTab);
  if (!woodTab) {
    FinishEarly("the main screen has no wood tab");
    co_return;
  }
  CraftingCanvas* crafting = woodTab->Canvas ? woodTab->Canvas->GetComponent<CraftingCanvas>() : nullptr;
  if (!crafting) {
    FinishEarly("the canvas of the wood tab has no CraftingCanvas");
    co_return;
  }
  const Ref<RectTransform> addGenButton = crafting->AddGeneratorButtonRoot;
  const Ref<GeneratorEntry> woodRow = Util::Get(ui->AllGenerators, WoodId);
  if (!woodRow) {
    FinishEarly("the main screen has no wood row");
    co_return;
  }
  const Ref<RectTransform> woodUpgradeButton = woodRow->UpgradeButtonRoot;
  const Ref<RectTransform> woodSellButton = woodRow->SellButtonRoot;
  if (!addGenButton || !woodUpgradeButton ||
      !woodSellButton || !Util::Get(game->Generators, WoodId)) {
    FinishEarly("a button or generator of the lesson is missing");
    co_return;
  }
  hiddenButtons = {addGenButton, woodSellButton};

  AuthorityOverAddGenButton = true;
  addGenButton->GetSceneObject().SetActive(false);
  woodSellButton->GetSceneObject().SetActive(false);
  ShowPointer(woodUpgradeButton, tutorial_texts::UpgradeWood);
  engine::WaitUntil woodUpgraded = WaitUntil([game, stickOwned] {
    Generator* wood = LiveGenerator(game, WoodId);
    return (wood && wood->CurrentLevel() > WoodLevelToReach) || stickOwned();
  });
  co_await woodUpgraded;

  // Step 2: sell the wood for money.
  HidePointer(woodUpgradeButton);
  if (!woodSellButton) {
    FinishEarly("the wood sell button is gone");
    co_return;
  }
  woodSellButton->GetSceneObject().SetActive(true);
  ShowPointer(woodSellButton, tutorial_texts::SellWood);
  engine::WaitUntil woodSold = WaitUntil([game, stickOwned] {
    return (game && game->Economy && game->Economy->Get(Economy::MoneyCurrency) >= MoneyToReach) || stickOwned();
  });
  co_await woodSold;

  // Step 3: open the add-generator dialog. From here on the main screen decides about its
  // button again.
  HidePointer(woodSellButton);
  if (!addGenButton) {
    FinishEarly("the add-generator button is gone");
    co_return;
  }
  addGenButton->GetSceneObject().SetActive(true);
  AuthorityOverAddGenButton = false;
  hiddenButtons.clear();
  ShowPointer(addGenButton, tutorial_texts::OpenNewCrafter);
  const Ref<AddGeneratorModal> dialog = ui ? ui->AddGeneratorModal : Ref<AddGeneratorModal>();
  if (!dialog || !dialog->Modal) {
    FinishEarly("the main screen has no add-generator dialog");
    co_return;
  }
  const Ref<Modal> dialogModal = dialog->Modal;
  engine::WaitUntil dialogOpened =
      WaitUntil([dialogModal, stickOwned] { return (dialogModal && dialogModal->IsOpen()) || stickOwned(); });
  co_await dialogOpened;

  // Step 4: buy the stick generator from the dialog. The dialog rebuilds its list at every
  // opening, so the hand follows the stick's entry of the list on screen, and goes back to
  // the add-generator button while the dialog is closed.
  HidePointer(addGenButton);
  Ref<RectTransform> pointedAt;
  while (!stickOwned()) {
    if (!dialog || !dialogModal || !addGenButton) {
      FinishEarly("the add-generator dialog or its button is gone");
      co_return;
    }
    Ref<RectTransform> wanted = addGenButton;
    if (dialogModal->IsOpen() && dialog->ShownTabId() == WoodTab) {
      wanted = Ref<RectTransform>();
      for (const Ref<AddGeneratorEntry>& entry : dialog->Entries) {
        if (entry && entry->Generator && entry->Generator->Id() == StickId) {
          wanted = entry->ButtonRoot;
          break;
        }
      }
      if (!wanted) {
        FinishEarly("the add-generator dialog offers no stick");
        co_return;
      }
    }
    if (wanted != pointedAt || !LivePointer(wanted)) {
      if (pointedAt) HidePointer(pointedAt);
      ShowPointer(wanted, wanted == addGenButton ? tutorial_texts::OpenNewCrafter : tutorial_texts::BuyStick);
      pointedAt = wanted;
    }
    engine::NextFrame nextTest;
    co_await nextTest;
  }

  // Done: never again on this installation.
  if (pointedAt) HidePointer(pointedAt);
  Finish();
}

bool TutorialManager::LivePointer(const Ref<RectTransform>& rect) {
  PointerEntry* entry = rect ? FindPointer(rect.Get()) : nullptr;
  return entry && entry->Pointer;
}

void TutorialManager::Finish() {
  if (Engine) Engine->GetPreferences().SetInt(FinishedTutorialKey, 1);
  DoneTutorial = true;
}

void TutorialManager::FinishEarly(const std::string& reason) {
  Krel::LogWarning("Tutorial ended early: ", reason);
  for (PointerEntry& entry : PointerMap) {
    if (entry.Pointer) engine::Destroy(*entry.Pointer);
  }
  for (const Ref<RectTransform>& hidden : hiddenButtons) {
    if (hidden) hidden->GetSceneObject().SetActive(true);
  }
  hiddenButtons.clear();
  AuthorityOverAddGenButton = false;
  Finish();
}

}  // namespace game
