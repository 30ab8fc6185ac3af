/*
 * Connects the game's export and import actions to whatever the window offers: a clipboard, a
 * browser download or file picker, or a data folder. Each action returns the sentence to show the
 * player, for success and failure alike. An import can take two steps, as a chosen file's text
 * arrives later through the `received` callback; both ways end in ImportText and share one memory
 * of the last warning.
 */
#include "app/WindowSaveTransfer.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/OutputFile.h"
#include "app/SaveExchange.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/StoreFiles.h"
#include "game/core/Game.h"

namespace app {

namespace {

// The clipboard is tried first, so a refused download or a failed write can still tell the player
// that the save is there. A download takes the place of the file in the data folder.
std::string Export(const WindowSaveTransfer& transfer) {
  game::Game* game = game::Game::Running();
  if (!game || !engine::Engine::HasCurrent()) return "There is no game to export";
  // The export holds the play up to this moment, and the save on the disk the same.
  game->SaveAndWrite();
  engine::Engine& engine = engine::Engine::Current();
  std::string error;
  const std::string text = ExportText(engine.GetPreferences(), engine.GetClock(), error);
  if (text.empty()) return "Export failed: " + error;
  // False both when there is no clipboard and when it refused the text; the messages below treat
  // the two alike.
  const bool copied = transfer.SetClipboard && transfer.SetClipboard(text);
  const std::string name = "idle-crafter-save-" + engine::UtcFileStamp(engine.GetClock().UtcSecondsNow()) + ".json";
  if (transfer.OfferDownload) {
    if (!transfer.OfferDownload(name, text)) {
      return copied ? "The browser refused the download; the save is on the clipboard"
                    : "Export failed: the browser refused the download";
    }
    return copied ? "Downloaded " + name + "\nand copied to the clipboard" : "Downloaded " + name;
  }
  if (transfer.DataDirectory.empty()) return copied ? "Copied the save to the clipboard" : "Nowhere to export to here";
  const std::filesystem::path file = std::filesystem::path(transfer.DataDirectory) / name;
  const std::string path = file.string();
  if (std::string why = WriteOutputFile(path, text); !why.empty()) {
    return "Export to " + path + " failed: " + why + (copied ? "; it is on the clipboard" : "");
  }
  // The whole path, for a player who looks for the file must know the folder it lies in; the
  // file's name starts a line of its own, so that the path breaks where a reader expects it
  // to and stays large enough to read on a small screen.
  const std::string shown = (file.parent_path() / "").string() + "\n" + name;
  return copied ? "Exported to " + shown + "\nand copied to the clipboard" : "Exported to " + shown + "\n(no clipboard here)";
}

// The text that the last import warned would reset the game: the same text brought again is
// the player's wish.
using ArmedImport = std::shared_ptr<std::optional<std::string>>;

// Checks from cheap to costly: presence, size, then parsing. Text that cannot be read is refused
// before it can arm the confirmation.
std::string ImportText(const WindowSaveTransfer& transfer, const ArmedImport& armed, const std::optional<std::string>& text,
                       ImportSource source) {
  game::Game* game = game::Game::Running();
  if (!game || !game->Configs) return "There is no game to import into";
  if (!transfer.ReplaceSave) return "Import needs the game's window: use crafter save import";
  const bool fromFile = source == ImportSource::File;
  if (!text || text->empty()) {
    return fromFile ? "The file holds no save: choose an exported save" : "The clipboard holds no save: copy an exported save first";
  }
  if (text->size() > engine::ExportedSave::MaximumBytes) {
    return fromFile ? "Import refused: the file holds far more than a save"
                    : "Import refused: the clipboard holds far more than a save";
  }
  engine::ExportedSave::ReadResult read = ReadImport(*text, KnownSaveKeys(*game->Configs));
  if (!read.Ok) return "Import refused: " + read.Error;
  // The first try stores the text and only warns. The same text again passes, while a different
  // one is warned about anew and takes its place.
  if (std::string loss = WhatAnImportWouldReset(engine::Engine::Current().GetPreferences().Values(), read.Save);
      !loss.empty() && *armed != *text) {
    *armed = *text;
    return "Import would reset your game: " + loss + ". Press Import again to replace it";
  }
  // Forgotten before the replacement, so a later import of the same text warns again if it would
  // reset the game then.
  armed->reset();
  transfer.ReplaceSave(std::move(read.Save));
  return "Importing the save";
}

std::string Import(const WindowSaveTransfer& transfer, const ArmedImport& armed) {
  game::Game* game = game::Game::Running();
  if (!game || !game->Configs) return "There is no game to import into";
  // Opening the picker only starts the import, so the message asks for a choice and the file's
  // text comes through the callback.
  if (transfer.ChooseFile) {
    return transfer.ChooseFile() ? "Choose an exported save to import" : "Import failed: the browser opened no file picker";
  }
  if (!transfer.GetClipboard) return "Import needs the game's window: use crafter save import";
  return ImportText(transfer, armed, transfer.GetClipboard(), ImportSource::Clipboard);
}

}  // namespace

// The hooks hold copies of `transfer`, so they do not depend on the caller's object. `received`
// may be null when no text will arrive later.
game::SaveTransferHooks MakeSaveTransferHooks(WindowSaveTransfer transfer, ReceivedImport* received) {
  game::SaveTransferHooks hooks;
  // Shared by both callbacks: a plain captured value would give each its own copy, and a warning
  // in one would be unknown to the other.
  const ArmedImport armed = std::make_shared<std::optional<std::string>>();
  hooks.Export = [transfer] { return Export(transfer); };
  hooks.Import = [transfer, armed] { return Import(transfer, armed); };
  // The captions change only where the action does, for a download or a file picker; otherwise the
  // hooks keep their defaults.
  if (transfer.OfferDownload) hooks.ExportCaptionId = "settings.export_download";
  if (transfer.ChooseFile) hooks.ImportCaptionId = "settings.import_open_file";
  if (received) {
    *received = [transfer, armed](const std::string& text, ImportSource source) {
      return ImportText(transfer, armed, text, source);
    };
  }
  return hooks;
}

}  // namespace app
