// The steps of a save's export and import that need no particular store: the export's text
// of a store and its file, the whole check of a text to import against this game's keys,
// whether an import would reset the player's game, and the replacing of a store's contents.
// The command line, the window and the page each bring the text in and out their own way.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/storage/ExportedSave.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/SaveKeyRules.h"

namespace engine {
class Clock;
}

namespace game {
class Configurations;
}

namespace app {

// The keys this game keeps: the content's (generators, currencies, managers, settings) and
// the app's own (the window's place).
game::SaveKeyRules KnownSaveKeys(const game::Configurations& configs);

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
// Why replacing a save that holds `current` with `save` would reset the game to nothing (the
// export holds no values, or no progress where the save has some), or empty when it would
// not. The command line then asks for --force, the window for a second press.
std::string WhatAnImportWouldReset(const tsl::ordered_map<std::string, engine::PreferenceStore::Value>& current,
                                   const engine::ExportedSave& save);

}  // namespace app
