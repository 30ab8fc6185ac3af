// Export and import of the player's save as a text file (engine/storage/ExportedSave.h):
// `crafter save export FILE` and `crafter save import FILE`, and the same steps for the
// settings panel's Export and Import in the window. An import is outside input: it is read
// only up to the export's size limit, checked whole (its shape, version and checksum, then
// every key against the keys this game keeps and every value against its type and range)
// before anything is touched, and only then, after a backup of the current store, replaces
// the store's contents in one transaction. A refused file leaves the save as it was.
#pragma once

#include <string>

#include "app/SaveExchange.h"

namespace engine {
class Clock;
}

namespace app {

struct SaveTransferResult {
  int ExitStatus = 0;    // 0, or 1 when refused (the save untouched)
  std::string Message;   // one line: what was done, or the file and what is wrong with it
  std::string KeptFile;  // the backup of the save before an import; empty when there was none
};

// The rules of the keys of the content the game plays (sheetsDirectory, the shipped content
// when empty), for checking a save from outside; empty, or why the content does not load.
std::string LoadSaveKeyRules(const std::string& sheetsDirectory, game::SaveKeyRules& rules);

// Replaces the save in the folder with a checked export: backs up the current save first
// (engine/storage/BackupSet.h), then writes the new contents in one transaction. Refused
// while the game runs there. On success the message is what follows "imported FILE into
// FOLDER".
SaveTransferResult ReplaceSaveInFolder(const std::string& folder, const engine::ExportedSave& save,
                                       const engine::Clock& clock);

// The two subcommands on a data folder (the default one when empty); sheetsDirectory is
// --sheets (the content whose keys an import is checked against).
SaveTransferResult ExportSaveToFile(const std::string& dataDirectory, const std::string& file, const engine::Clock& clock);

// An import that holds no values, or no progress where the save has some, is refused unless
// forced: it would reset the player's game to nothing.
SaveTransferResult ImportSaveFromFile(const std::string& dataDirectory, const std::string& sheetsDirectory,
                                      const std::string& file, const engine::Clock& clock, bool force = false);

}  // namespace app
