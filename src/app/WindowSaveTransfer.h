// The settings panel's Export and Import for a game that runs on a data folder or in a page.
// Export saves the play so far, writes it next to the save as idle-crafter-save-<UTC time>.json
// (in a page: offers it as a download of that name) and copies the same text to the
// clipboard; Import reads the clipboard (in a page: opens the browser's file picker, whose file
// comes back later) and checks it whole as `crafter save import` does, then hands the checked
// save to the program, which restarts the game on it between two frames. The clipboard is the
// window's: a mode without one (shot) leaves it out, and the rows say so.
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
  // A page's way out and in: hands the export to the browser as a download under the name
  // (true when the browser took it), and opens the browser's file picker (true when it opened).
  std::function<bool(const std::string& name, const std::string& text)> OfferDownload;
  std::function<bool()> ChooseFile;
};

// Where an import's text comes from, for the words of its messages.
enum class ImportSource { Clipboard, File };

// Checks a text that arrived for import and hands the save on; the line to show the player.
using ReceivedImport = std::function<std::string(const std::string& text, ImportSource source)>;

// The rows' hooks; when received is given, it is set to what takes a text that arrives later
// (a chosen file, a paste), checked as the rows' Import checks the clipboard.
game::SaveTransferHooks MakeSaveTransferHooks(WindowSaveTransfer transfer, ReceivedImport* received = nullptr);

}  // namespace app
