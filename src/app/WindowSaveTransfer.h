// The settings panel's Export and Import for a game that runs on a data folder. Export saves
// the play so far, writes it next to the save as idle-crafter-save-<UTC time>.json and copies
// the same text to the clipboard; Import reads the clipboard and checks it whole as
// `crafter save import` does, then hands the checked save to the program, which restarts the
// game on it between two frames. The clipboard is the window's: a mode without one (shot)
// leaves it out, and the rows say so.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/storage/ExportedSave.h"
#include "game/scene/SaveTransferHooks.h"

namespace app {

struct WindowSaveTransfer {
  std::string DataDirectory;  // empty: no folder to write an export into
  std::function<bool(const std::string&)> SetClipboard;
  std::function<std::optional<std::string>()> GetClipboard;
  // Takes a checked save to replace the current one with; empty where the game cannot restart.
  std::function<void(engine::ExportedSave)> ReplaceSave;
};

game::SaveTransferHooks MakeSaveTransferHooks(WindowSaveTransfer transfer);

}  // namespace app
