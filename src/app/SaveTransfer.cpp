#include "app/SaveTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/OutputFile.h"
#include "app/SaveCommand.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"
#include "engine/storage/StoreFiles.h"
#include "game/config/Configurations.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The backup path stays empty, as a refusal has none to report.
SaveTransferResult Refused(const std::string& file, const std::string& what) { return {1, file + ": " + what, ""}; }

// Reads the whole file, refusing anything that is not a regular file or is longer than an
// export can be before a byte of it is read.
bool ReadBounded(const std::string& path, std::string& text, std::string& error) {
  // O_NONBLOCK matters for a named pipe: a plain open for reading would wait until something
  // opened it for writing, and the file type could not be checked. For regular files it makes no
  // difference.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    error = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Asking about the descriptor instead of the path means that the file checked is the very one
  // read below, even if the path is replaced in between.
  bool ok = ::fstat(descriptor, &status) == 0;
  if (!ok) {
    error = std::string("cannot read it: ") + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? "it is a folder, not an exported save" : "it is not a regular file";
    ok = false;
  } else if (static_cast<unsigned long long>(status.st_size) > engine::ExportedSave::MaximumBytes) {
    error = "it is " + std::to_string(status.st_size) + " bytes long, more than an exported save can be (" +
            std::to_string(engine::ExportedSave::MaximumBytes) + " bytes)";
    ok = false;
  }
  // Read one byte past the limit, so a file that grows while it is read is still refused.
  char buffer[65536];
  while (ok) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived, so it is tried again and not taken as
    // an error.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = std::string("cannot read it: ") + std::strerror(errno);
      ok = false;
    } else if (count == 0) {
      break;
    } else {
      text.append(buffer, static_cast<std::size_t>(count));
      // The test follows the append, so the text can pass the limit by up to one buffer before it
      // is refused. After a failure the text may hold part of the file and must not be used.
      if (text.size() > engine::ExportedSave::MaximumBytes) {
        error = "it is longer than an exported save can be";
        ok = false;
      }
    }
  }
  ::close(descriptor);
  return ok;
}

std::string StoreFileOf(const std::string& dataDirectory) {
  return (fs::path(dataDirectory) / engine::PlayerStoreFileName).string();
}

// Opens the store of the folder for an export or an import, or says why it cannot be.
engine::PlayerStoreResult OpenExisting(const std::string& dataDirectory, SaveTransferResult& refusal) {
  engine::PlayerStoreResult store;
  const std::string file = StoreFileOf(dataDirectory);
  std::error_code error;
  if (!fs::exists(file, error)) {
    refusal = Refused(file, "there is no save here to export");
    return store;
  }
  store = engine::OpenPlayerStore(dataDirectory, engine::SystemClock());
  // Stricter than CanStart() alone: a store that could start the game in another state, such as
  // recovered from damage, is not exported.
  if (!store.CanStart() || store.Status != engine::PlayerStoreStatus::Opened) {
    refusal = {1, store.Message.empty() ? file + ": the save cannot be opened" : store.Message, ""};
    // The caller tests just the Store pointer, so a store that was opened but refused has to be
    // let go here.
    store.Store.reset();
  }
  return store;
}

}  // namespace

std::string LoadSaveKeyRules(const std::string& sheetsDirectory, game::SaveKeyRules& rules) {
  // The content is read as a start of the game reads it, on a store in memory that is thrown
  // away; its log lines are the game's, not this command's.
  const bool terminal = engine::Log::IsTerminalEnabled();
  engine::Log::SetTerminalEnabled(false);
  SessionSetup setup;
  setup.ContentDirectory = sheetsDirectory;
  setup.Presentation = game::ScenePresentation::None;
  GameSession::OpenResult content = GameSession::Open(setup);
  const bool started = content.Session && content.Session->Start() && content.Session->GetGame()->Configs;
  engine::Log::SetTerminalEnabled(terminal);
  if (!content.Session) return content.Error;
  if (!started) return "the game's content does not load, so the save cannot be checked: " + content.Session->StartupError();
  rules = KnownSaveKeys(*content.Session->GetGame()->Configs.Get());
  return "";
}

SaveTransferResult ExportSaveToFile(const std::string& dataDirectory, const std::string& file, const engine::Clock& clock) {
  const std::string folder = dataDirectory.empty() ? DefaultDataDirectory() : dataDirectory;
  // The target is checked first: a file that cannot be written fails before the save is opened.
  if (OutputCheck output = CheckOutputFile(file, folder); !output.Ok()) return {output.ExitStatus, output.Message, ""};
  // An export only reads: the save is opened read-only, so that a full or read-only disk
  // still lets the player take it out. Only an unfinished save beside it, which must be
  // played back into the file first, needs the store opened as the game opens it.
  const std::string storeFile = StoreFileOf(folder);
  std::error_code missing;
  if (!fs::exists(storeFile, missing)) return Refused(storeFile, "there is no save here to export");
  if (std::string what = engine::DescribeIfNotAFile(storeFile); !what.empty()) {
    return Refused(storeFile, "it is " + what + ", not a saved game");
  }
  std::unique_ptr<engine::SqlitePreferenceStore> store;
  if (engine::HasCompanionToPlayBack(storeFile)) {
    SaveTransferResult refusal;
    engine::PlayerStoreResult opened = OpenExisting(folder, refusal);
    if (!opened.Store) return refusal;
    store = std::move(opened.Store);
  } else {
    auto opened = engine::SqlitePreferenceStore::Open(storeFile, engine::SqlitePreferenceStore::Access::ReadOnly);
    if (!opened.Store) return Refused(storeFile, "cannot read it: " + opened.Detail);
    store = std::move(opened.Store);
  }
  std::string error;
  const std::string text = ExportText(*store, clock, error);
  if (text.empty()) return Refused(store->Path(), error);
  if (std::string why = WriteOutputFile(file, text); !why.empty()) {
    // Standard output has no name of its own to put first; its reason says where it failed.
    return IsStandardOutput(file) ? SaveTransferResult{1, why, ""} : Refused(file, "cannot write it: " + why);
  }
  const std::string where = IsStandardOutput(file) ? "standard output" : file;
  return {0, "exported the save in " + folder + " to " + where + " (" + std::to_string(store->Values().size()) +
                 " values)", ""};
}

namespace {

// Why an import would reset the save in the folder to nothing, or empty when it would not.
std::string WhatAnImportIntoFolderWouldReset(const std::string& folder, const engine::ExportedSave& save) {
  auto current = engine::SqlitePreferenceStore::Open(StoreFileOf(folder), engine::SqlitePreferenceStore::Access::ReadOnly);
  if (!current.Store) return "";
  return app::WhatAnImportWouldReset(current.Store->Values(), save);
}

}  // namespace

SaveTransferResult ImportSaveFromFile(const std::string& dataDirectory, const std::string& sheetsDirectory,
                                      const std::string& file, const engine::Clock& clock, bool force) {
  const std::string folder = dataDirectory.empty() ? DefaultDataDirectory() : dataDirectory;
  std::string text;
  std::string why;
  if (!ReadBounded(file, text, why)) return Refused(file, why);
  // The file's own shape first: a file that is no export is refused before the content loads.
  if (engine::ExportedSave::ReadResult shape = engine::ExportedSave::Read(text); !shape.Ok) {
    return Refused(file, shape.Error);
  }
  game::SaveKeyRules rules;
  if (std::string error = LoadSaveKeyRules(sheetsDirectory, rules); !error.empty()) return {1, error, ""};
  engine::ExportedSave::ReadResult read = ReadImport(text, rules);
  if (!read.Ok) return Refused(file, read.Error);
  if (std::string loss = WhatAnImportIntoFolderWouldReset(folder, read.Save); !loss.empty() && !force) {
    return Refused(file, loss + "; crafter save import --force replaces it all the same");
  }

  SaveTransferResult replaced = ReplaceSaveInFolder(folder, read.Save, clock);
  if (replaced.ExitStatus == 0) replaced.Message = "imported " + file + " into " + folder + replaced.Message;
  return replaced;
}

SaveTransferResult ReplaceSaveInFolder(const std::string& folder, const engine::ExportedSave& save,
                                       const engine::Clock& clock) {
  engine::PlayerStoreResult opened = engine::OpenPlayerStore(folder, engine::SystemClock());
  // Status must be exactly Opened, so unlike a restore, an import does not go ahead on a store
  // just recovered from damage.
  if (!opened.CanStart() || opened.Status != engine::PlayerStoreStatus::Opened) {
    return {1, opened.Message.empty() ? StoreFileOf(folder) + ": the save cannot be opened" : opened.Message, ""};
  }
  std::string kept;
  std::string keptFile;
  // A store without values has nothing worth keeping, so no backup is made and KeptFile stays
  // empty.
  if (!opened.Store->Values().empty()) {
    engine::BackupSet backups(folder);
    const engine::BackupSet::Made backup = backups.BackUpCurrentStore(*opened.Store, clock);
    // Without a backup the old contents could not be brought back, so the import stops before the
    // store is changed.
    if (!backup.Ok) return {1, backup.Error + "; nothing was imported", ""};
    kept = "; the save before it is backed up as " + backup.Copy.Name;
    keptFile = backup.Copy.Path;
  }
  std::string why;
  if (!ReplaceStoreContents(*opened.Store, save, why)) return Refused(opened.Store->Path(), why);
  // The message starts with a space because the caller puts its own words in front of it.
  return {0, " (" + std::to_string(save.Values.size()) + " values)" + kept, keptFile};
}

namespace {

// Standard output is left to the save itself when it is written there; --quiet keeps a
// success unsaid.
int Said(const SaveTransferResult& result, bool quiet, bool outputTaken = false) {
  if (result.ExitStatus == 0 && quiet) return 0;
  std::fprintf(result.ExitStatus == 0 && !outputTaken ? stdout : stderr, "crafter: %s\n", result.Message.c_str());
  return result.ExitStatus;
}

}  // namespace

int ExportSave(const std::string& dataDirectory, const std::string& file, bool quiet) {
  return Said(ExportSaveToFile(dataDirectory, file, engine::SystemClock()), quiet, IsStandardOutput(file));
}

int ImportSave(const std::string& dataDirectory, const std::string& file, const std::string& sheetsDirectory,
               bool quiet, bool force) {
  return Said(ImportSaveFromFile(dataDirectory, sheetsDirectory, file, engine::SystemClock(), force), quiet);
}

}  // namespace app
