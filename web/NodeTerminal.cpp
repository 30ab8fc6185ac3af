// The browser build's answer to whether standard error is a terminal: under node, node's own
// stream knows; its C library's does not, and says yes to a file.
#include <emscripten.h>

#include "app/Terminal.h"

namespace {

EM_JS(int, NodeStandardErrorIsTerminal, (), {
  return typeof process !== "undefined" && process.stderr && process.stderr.isTTY ? 1 : 0;
});

}  // namespace

namespace app {

bool StandardErrorIsTerminal() { return NodeStandardErrorIsTerminal() != 0; }

}  // namespace app
