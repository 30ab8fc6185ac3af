// The browser build has no save export or import: the checksum of an export is nettle's
// SHA-256, which has no browser build, and a page keeps its save in local storage rather
// than in a data folder. Under node `crafter save` is refused in one line.
#include <cstdio>

#include "app/SaveCommand.h"
#include "app/SaveTransfer.h"
#include "app/WindowSaveTransfer.h"

namespace app {

namespace {

int NoTransfer() {
  std::fprintf(stderr, "crafter: the browser build has no save export or import\n");
  return 1;
}

}  // namespace

int ExportSave(const std::string&, const std::string&, bool) { return NoTransfer(); }
int ImportSave(const std::string&, const std::string&, const std::string&, bool, bool) { return NoTransfer(); }

SaveTransferResult ReplaceSaveInFolder(const std::string& folder, const engine::ExportedSave&, const engine::Clock&) {
  return {1, "the browser build has no save import; " + folder + " was not changed", ""};
}

// The settings panel's rows then say that export and import are not available here.
game::SaveTransferHooks MakeSaveTransferHooks(WindowSaveTransfer) { return {}; }

}  // namespace app
