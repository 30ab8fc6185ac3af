// crafter play: the game in a window. Minimising and restoring the window are the pause
// and resume notices; closing it, Ctrl+C or SIGTERM leave the game through its exit entry,
// and the store is written before the process ends.
#pragma once

#include "app/CommandLine.h"

namespace app {

int RunPlayCommand(const CommandLine& line);

}  // namespace app
