/*
 * Turns the keyboard and controller input of a frame into button presses, tab switches and closed
 * dialogs. Update works down a ladder in which each rung returns before the next is looked at: the
 * world's catch-up, the open keys list, the key that opens that list, Ctrl+S, then an open dialog.
 * The screen's own shortcuts therefore run only when none of these applied. CloseTopmostDialog and
 * HasOpenDialog ask about the same dialogs in the same order, for callers that have no key to
 * read.
 */
#include "game/ui/KeyboardShortcuts.h"

#include <array>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/world/World.h"
#include "game/support/Texts.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"
#include "game/ui/Toast.h"

namespace game {

namespace {

// The position in the array is the tab's index, so Digit1 opens index 0 and Digit9 index 8. A tab
// from the tenth on has no digit and is reached by StepTab or a tap.
constexpr std::array<engine::Key, 9> TabKeys = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3,
                                                engine::Key::Digit4, engine::Key::Digit5, engine::Key::Digit6,
                                                engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9};

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The lines are plain
// text that nothing ties to the checks in Update: a shortcut changed there has to be changed here
// as well.
const std::vector<std::string>& KeyboardShortcuts::KeyLines() {
  static const std::vector<std::string> lines = {
      "Tab or Shift+Tab: the next or the last control",
      "Arrows: the nearest control that way",
      "Enter or Space: press the ringed control (or the dialog's main button)",
      "Esc: close the dialog (Continue when welcomed back)",
      "1 to 9: open a tab",
      "M: how much one upgrade press buys",
      "N: a new crafter for this tab",
      "I: your statistics",
      "S: sell all (what no crafter needs next)",
      "Ctrl+S: save now",
      "?: this list",
      "F1: one hour later (in --dev only)",
      "F2: the balance bot on or off",
  };
  return lines;
}

const std::vector<std::string>& KeyboardShortcuts::PadLines() {
  static const std::vector<std::string> lines = {
      "D-pad or left stick: move the ring",
      "A: press the ringed control",
      "B: close the dialog",
      "LB or RB: the tab before or after",
      "Y: a new crafter for this tab",
      "Start: settings",
      "Back: this list",
  };
  return lines;
}

// The list is chosen once, at opening. Update returns early while the overlay is open, so a
// controller plugged in meanwhile changes nothing until the next opening.
void KeyboardShortcuts::ShowKeysOverlay(bool padConnected) {
  Modal* keys = KeysOverlay.Get();
  if (!keys) return;
  if (engine::SceneObject* lines = KeyLinesGroup.Get()) lines->SetActive(!padConnected);
  if (engine::SceneObject* lines = PadLinesGroup.Get()) lines->SetActive(padConnected);
  if (engine::Label* title = OverlayTitle.Get()) title->Text = TextOf(padConnected ? PadTitleId : KeysTitleId);
  keys->Show();
}

void KeyboardShortcuts::StepTab(int step) {
  GameUI* ui = UI.Get();
  if (!ui || ui->Tabs.empty()) return;
  const auto count = static_cast<int>(ui->Tabs.size());
  int current = 0;
  // If the shown tab is not found, current stays 0 and the step counts from the first tab.
  for (int index = 0; index < count; ++index) {
    if ((ui->Tabs.begin() + index)->second == ui->CurrentTab) current = index;
  }
  // Stops one short of a full round, so the current tab is not tried again; when every other tab
  // is locked, nothing happens.
  for (int moved = 1; moved < count; ++moved) {
    // In C++ the remainder of a negative number is negative, hence the added count. With 5 tabs,
    // current 0 and step -1, the first try is (-1 % 5 + 5) % 5 = 4, the last tab.
    auto at = ui->Tabs.begin() + ((current + step * moved) % count + count) % count;
    if (at->second && GameUI::IsUnlocked(*at->second)) {
      ui->SwitchToTab(at->first);
      return;
    }
  }
}

// The order of Dialogs decides: the first open one wins. found is optional and is written only on
// a hit, so a caller sets its pointer to null first. It points into Dialogs and lasts only while
// that vector is unchanged.
Modal* KeyboardShortcuts::TopmostOpenDialog(const Dialog** found) const {
  for (const Dialog& dialog : Dialogs) {
    Modal* modal = dialog.Modal.Get();
    if (modal && modal->IsOpen()) {
      if (found) *found = &dialog;
      return modal;
    }
  }
  return nullptr;
}

bool KeyboardShortcuts::HasOpenDialog() const {
  const Modal* keys = KeysOverlay.Get();
  return (keys && keys->IsOpen()) || TopmostOpenDialog(nullptr);
}

// Closes one layer per call. The keys list is not looked up through Dialogs, so it is asked first,
// as it can be opened over a dialog.
bool KeyboardShortcuts::CloseTopmostDialog() {
  if (Modal* keys = KeysOverlay.Get(); keys && keys->IsOpen()) {
    keys->Hide();
    return true;
  }
  Modal* open = TopmostOpenDialog(nullptr);
  if (!open) return false;
  open->Hide();
  return true;
}

void KeyboardShortcuts::Press(engine::Button* button) {
  // A button that cannot take a press now is left alone quietly, as a finger would find it.
  if (!button || !button->IsEnabled() || !button->Interactable || !button->GetSceneObject().ActiveInHierarchy()) return;
  // The press goes to the UI system by the button's scene path instead of calling its handler
  // here, so it takes the route where a dialog in front can stop it.
  if (GameUI* ui = UI.Get(); ui && ui->Engine) engine::UiSystem::Of(*ui->Engine).PressButton(button->GetSceneObject().GetPath());
}

// index counts from 0 and must not be negative. A digit beyond the last tab does nothing, while a
// locked tab answers with its hint; StepTab passes over locked tabs silently.
void KeyboardShortcuts::OpenTab(int index) {
  GameUI* ui = UI.Get();
  if (!ui || index >= static_cast<int>(ui->Tabs.size())) return;
  auto at = ui->Tabs.begin() + index;
  if (!at->second) return;
  if (GameUI::IsUnlocked(*at->second)) {
    ui->SwitchToTab(at->first);
  } else if (Toast* hint = ui->Hint.Get()) {
    hint->Show(ui->LockedTabHint(at->first));
  }
}

void KeyboardShortcuts::Update() {
  // While the time away is caught up, the screen takes no keys, as it takes no taps (and
  // the world no purchases).
  if (const game::World* world = UI ? UI->World.Get() : nullptr; world && !world->TakesPurchases()) return;
  if (!UI || !UI->Engine) return;
  const engine::Input& input = UI->Engine->GetInput();
  if (Modal* keys = KeysOverlay.Get(); keys && keys->IsOpen()) {
    // Any key or button closes the list, and does nothing else.
    if (input.AnyKeyDown() || input.AnyPadButtonDown()) keys->Hide();
    // Returning here keeps the closing key from acting twice: Escape does not also close a dialog
    // underneath, and the question mark does not open the list again in the same frame.
    return;
  }
  // Asked before the dialogs, so the list can open on top of one. What is plugged in decides the
  // list, not the device pressed: a question mark typed while a controller is connected shows the
  // controller's buttons.
  if (input.GetKeyDown(engine::Key::Question) || input.GetPadButtonDown(engine::PadButton::Back)) {
    ShowKeysOverlay(input.PadsConnected() > 0);
    return;
  }
  // Stands before the dialog check so that saving also works with a dialog open.
  if (input.GetKeyDown(engine::Key::S) && input.ControlWith(engine::Key::S)) {
    if (SaveNow) SaveNow();
    if (Toast* hint = Hint.Get()) hint->Show(TextOf(SavedHintId));
    return;
  }

  const Dialog* dialog = nullptr;
  if (Modal* open = TopmostOpenDialog(&dialog)) {
    if (input.GetKeyDown(engine::Key::Escape) || input.GetPadButtonDown(engine::PadButton::B)) {
      open->Hide();
    } else if (input.GetKeyDown(engine::Key::Return) || input.GetKeyDown(engine::Key::Space)) {
      // dialog is set whenever open is. MainButton may be an empty function, which would throw if
      // called, and a null button it returns is dropped by Press.
      if (dialog->MainButton) Press(dialog->MainButton());
    }
    // The screen behind a dialog takes no keys, as it takes no taps.
    return;
  }

  GameUI* ui = UI.Get();
  if (!ui) return;
  // From here on no check returns, so several keys that go down in one frame each act, in the
  // order written. A digit held with Control is not taken as a tab key.
  for (std::size_t index = 0; index < TabKeys.size(); ++index) {
    if (input.GetKeyDown(TabKeys[index]) && !input.ControlWith(TabKeys[index])) OpenTab(static_cast<int>(index));
  }
  if (input.GetKeyDown(engine::Key::M) && !input.ControlWith(engine::Key::M)) Press(ui->UpgradeMultiplierButton.Get());
  if (input.GetKeyDown(engine::Key::I) && !input.ControlWith(engine::Key::I)) Press(StatisticsButton.Get());
  if (input.GetKeyDown(engine::Key::S) && !input.ControlWith(engine::Key::S)) Press(SellAllButton.Get());
  if (input.GetPadButtonDown(engine::PadButton::LeftShoulder)) StepTab(-1);
  if (input.GetPadButtonDown(engine::PadButton::RightShoulder)) StepTab(1);
  if (input.GetPadButtonDown(engine::PadButton::Start)) Press(SettingsButton.Get());
  const bool newCrafter = (input.GetKeyDown(engine::Key::N) && !input.ControlWith(engine::Key::N)) ||
                          input.GetPadButtonDown(engine::PadButton::Y);
  // The add button belongs to the page of the current tab, so it is looked up at the press and not
  // kept as a field like the header's buttons.
  if (newCrafter && ui->CurrentTab) {
    if (CraftingCanvas* page = ui->CurrentTab->CraftingCanvas.Get()) Press(page->AddGeneratorButton.Get());
  }
}

}  // namespace game
