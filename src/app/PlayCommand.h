// crafter play: the game in a window. Minimising and restoring the window are the pause
// and resume notices; closing it, Ctrl+C or SIGTERM leave the game through its exit entry,
// and the store is written before the process ends.
#pragma once

#include <string>

#include "app/CommandLine.h"

namespace game {
class Bot;
}

namespace app {

int RunPlayCommand(const CommandLine& line);

// Keeps the statistics of a balance bot that played in the window (F2, --autoplay) as
// BotStats.csv in the data folder and names the file in the log. A bot that never played
// leaves no file. Returns the path written, or empty when nothing was (a failure is logged).
std::string KeepBotStatistics(const game::Bot& bot, const std::string& dataDirectory);

}  // namespace app
