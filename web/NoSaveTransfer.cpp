// The browser build has no save export or import: the checksum of an export is nettle's
// SHA-256, which has no browser build, and a page keeps its save in local storage rather
// than in a data folder. Under node `crafter save` is refused in one line.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/SaveTransfer.h"

namespace app {

std::string CheckSaveOperands(CommandLine&) { return ""; }

int RunSaveCommand(const CommandLine&) {
  std::fprintf(stderr, "crafter: the browser build has no save export or import\n");
  return 1;
}

}  // namespace app
