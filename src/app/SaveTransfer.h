// Export and import of the player's save as a text file (engine/storage/ExportedSave.h):
// `crafter save export FILE` and `crafter save import FILE`, and the same steps for the
// settings panel's Export and Import in the window. An import is outside input: it is read
// only up to the export's size limit, checked whole (its shape, version and checksum, then
// every key against the keys this game keeps and every value against its type and range)
// before anything is touched, and only then, after a backup of the current store, replaces
// the store's contents in one transaction. A refused file leaves the save as it was.
#pragma once

#include <string>

#include "engine/storage/ExportedSave.h"
#include "game/core/SaveKeyRules.h"

namespace engine {
class Clock;
class PreferenceStore;
}  // namespace engine

namespace game {
class Configurations;
}

namespace app {

struct SaveTransferResult {
  int ExitStatus = 0;    // 0, or 1 when refused (the save untouched)
  std::string Message;   // one line: what was done, or the file and what is wrong with it
  std::string KeptFile;  // the backup of the save before an import; empty when there was none
};

// The keys this game keeps: the content's (generators, currencies, managers, settings) and
// the app's own (the window's place).
game::SaveKeyRules KnownSaveKeys(const game::Configurations& configs);

// The rules of the keys of the content the game plays (sheetsDirectory, the shipped content
// when empty), for checking a save from outside; empty, or why the content does not load.
std::string LoadSaveKeyRules(const std::string& sheetsDirectory, game::SaveKeyRules& rules);

// The export text of the store's contents now; empty with why in error when a value cannot
// be written.
std::string ExportText(const engine::PreferenceStore& store, const engine::Clock& clock, std::string& error);
// Writes the text under a temporary name beside the file, syncs it and renames it into
// place, so a crash never leaves half an export. Empty, or why it failed.
std::string WriteExportFile(const std::string& path, const std::string& text);
// Reads an export and checks it whole against the rules. The error names no file.
engine::ExportedSave::ReadResult ReadImport(const std::string& text, const game::SaveKeyRules& rules);
// Replaces everything in the store with the values and saves, in one transaction. False,
// with the store's own words in error, when the save failed.
bool ReplaceStoreContents(engine::PreferenceStore& store, const engine::ExportedSave& save, std::string& error);

// Replaces the save in the folder with a checked export: backs up the current save first
// (engine/storage/BackupSet.h), then writes the new contents in one transaction. Refused
// while the game runs there. On success the message is what follows "imported FILE into
// FOLDER".
SaveTransferResult ReplaceSaveInFolder(const std::string& folder, const engine::ExportedSave& save,
                                       const engine::Clock& clock);

// The two subcommands on a data folder (the default one when empty); sheetsDirectory is
// --sheets (the content whose keys an import is checked against).
SaveTransferResult ExportSaveToFile(const std::string& dataDirectory, const std::string& file, const engine::Clock& clock);
// Why replacing a save that holds `current` with `save` would reset the game to nothing (the
// export holds no values, or no progress where the save has some), or empty when it would
// not. The command line then asks for --force, the window for a second press.
std::string WhatAnImportWouldReset(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& current,
                                   const engine::ExportedSave& save);

// An import that holds no values, or no progress where the save has some, is refused unless
// forced: it would reset the player's game to nothing.
SaveTransferResult ImportSaveFromFile(const std::string& dataDirectory, const std::string& sheetsDirectory,
                                      const std::string& file, const engine::Clock& clock, bool force = false);

}  // namespace app
