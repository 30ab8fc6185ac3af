// KeyboardShortcuts: the game at a desk or on a couch. Escape (or the controller's B) closes
// the topmost dialog (Continue on the welcome-back dialog), Enter and Space press its main
// button while no focus ring shows, 1 to 9 open the tabs in order and the shoulder buttons
// the tab before or after, M steps the purchase multiplier, N (or Y) opens the add-generator
// dialog of the tab shown, Start opens the settings, I opens the statistics, S sells every
// surplus, Ctrl+S saves now, and ? (or Back) shows the list of every key, or of the
// controller's buttons while one is plugged in, which any key or button closes again.
//
// Tab, the arrows, the d-pad and A belong to the engine's focus navigation, which answers
// them before this component reads the frame: with the ring showing, Enter and Space press
// the focused control instead.
//
// A key presses the same button a finger would, so whatever stops a press (a dialog in
// front, a button the tutorial still hides, one greyed out) stops the key too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
class SceneObject;
}

namespace game {

class GameUI;
class Modal;
class Toast;

class KeyboardShortcuts : public engine::Component {
 public:
  struct Dialog {
    engine::Ref<game::Modal> Modal;
    // The button Enter and Space press; none when the dialog has no single main action.
    std::function<engine::Button*()> MainButton;
  };

  // Set in the scene. Dialogs in order from the topmost down.
  std::vector<Dialog> Dialogs;
  engine::Ref<game::Modal> KeysOverlay;
  // The overlay's two lists and its title: the keys', or the controller's while one is in.
  engine::Ref<engine::SceneObject> KeyLinesGroup;
  engine::Ref<engine::SceneObject> PadLinesGroup;
  engine::Ref<engine::Label> OverlayTitle;
  engine::Ref<GameUI> UI;
  // The header's button that opens the statistics panel.
  engine::Ref<engine::Button> StatisticsButton;
  // The header's Sell all button.
  engine::Ref<engine::Button> SellAllButton;
  // The header's button that opens the settings.
  engine::Ref<engine::Button> SettingsButton;
  // Where "Saved" is said after Ctrl+S: the mark an autosave shows.
  engine::Ref<Toast> Hint;
  std::function<void()> SaveNow;

  // The lines of the keys overlay, one per key, and those of the controller's buttons.
  static const std::vector<std::string>& KeyLines();
  static const std::vector<std::string>& PadLines();
  // The overlay's titles, as text ids: the keyboard's list, or the controller's.
  static constexpr const char* KeysTitleId = "keys.title";
  static constexpr const char* PadTitleId = "keys.pad_title";
  static constexpr const char* SavedHintId = "mark.saved";

  void Update() override;

  // What Escape does to the open dialogs, for a host's own Back button (a phone's, a
  // browser's): closes the keys list or the topmost dialog. False when none was open, so
  // the host may then do what Back does outside the game.
  bool CloseTopmostDialog();
  bool HasOpenDialog() const;

 private:
  Modal* TopmostOpenDialog(const Dialog** found) const;
  void OpenTab(int index);
  // The next unlocked tab after (step 1) or before (step -1) the one shown, round the end.
  void StepTab(int step);
  void ShowKeysOverlay(bool padConnected);
  void Press(engine::Button* button);
};

}  // namespace game
