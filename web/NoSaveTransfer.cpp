// The browser build's command line has no `crafter save`: export and import there work on a
// data folder's SQLite save, which the browser build has none of. The page exports and
// imports through the settings panel instead (a download and a file picker). Under node the
// command is refused in one line.
#include <cstdio>

#include "app/SaveCommand.h"
#include "app/SaveTransfer.h"

namespace app {

namespace {

int NoTransfer() {
  std::fprintf(stderr, "crafter: the browser build has no save export or import on the command line\n");
  return 1;
}

}  // namespace

int ExportSave(const std::string&, const std::string&, bool) { return NoTransfer(); }
int ImportSave(const std::string&, const std::string&, const std::string&, bool, bool) { return NoTransfer(); }

SaveTransferResult ReplaceSaveInFolder(const std::string& folder, const engine::ExportedSave&, const engine::Clock&) {
  return {1, "the browser build has no save import; " + folder + " was not changed", ""};
}

}  // namespace app
