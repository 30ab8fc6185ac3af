// What the settings panel's Export and Import rows do. The program that runs the game hands
// them in, since only it knows the data folder, the clipboard and how to restart the game on
// a new save; a build or a mode without them leaves them empty and the rows say so.
#pragma once

#include <functional>
#include <string>

namespace game {

struct SaveTransferHooks {
  // Each returns the line to show the player: what was done, or why it was not.
  std::function<std::string()> Export;
  std::function<std::string()> Import;
  // What the rows' buttons say, as text ids: the window copies and pastes, a page downloads
  // and opens a file.
  std::string ExportCaptionId = "settings.export_action";
  std::string ImportCaptionId = "settings.import_action";
};

}  // namespace game
