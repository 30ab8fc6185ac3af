// KeyboardShortcuts: the game at a desk. Escape closes the topmost dialog (Continue on the
// welcome-back dialog), Enter and Space press its main button, 1 to 9 open the tabs in
// order, M steps the purchase multiplier, N opens the add-generator dialog of the tab shown,
// I opens the statistics, S sells every surplus, Ctrl+S saves now, and ? shows the list of every key, which any key
// closes again.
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
  engine::Ref<GameUI> UI;
  // The header's button that opens the statistics panel.
  engine::Ref<engine::Button> StatisticsButton;
  // The header's Sell all button.
  engine::Ref<engine::Button> SellAllButton;
  // Where "Saved" is said after Ctrl+S: the mark an autosave shows.
  engine::Ref<Toast> Hint;
  std::function<void()> SaveNow;

  // The lines of the keys overlay, one per key.
  static const std::vector<std::string>& KeyLines();
  static constexpr const char* SavedHint = "Saved";

  void Update() override;

  // What Escape does to the open dialogs, for a host's own Back button (a phone's, a
  // browser's): closes the keys list or the topmost dialog. False when none was open, so
  // the host may then do what Back does outside the game.
  bool CloseTopmostDialog();
  bool HasOpenDialog() const;

 private:
  Modal* TopmostOpenDialog(const Dialog** found) const;
  void OpenTab(int index);
  void Press(engine::Button* button);
};

}  // namespace game
