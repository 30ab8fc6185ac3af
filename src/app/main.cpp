// The crafter program: parses the command line and hands over to the subcommand.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandHelp.h"
#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/ShotCommand.h"
#include "app/SimCommand.h"
#include "app/SweepCommand.h"

int main(int argc, char** argv) {
  // A reader that leaves (`crafter play | head`) must not end the game before its exit
  // save: a write to a closed pipe fails and is dropped instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(arguments);
  if (!parsed.Line) {
    std::fprintf(stderr, "crafter: %s\n%s", parsed.Error.c_str(), app::UsageHint(parsed).c_str());
    return 2;
  }
  const app::CommandLine& line = *parsed.Line;
  if (line.Version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  if (line.Help) {
    std::fputs(app::HelpText(line).c_str(), stdout);
    return 0;
  }
  app::SetUpTerminalLog(line);
  switch (line.Which) {
    case app::Command::Sim:
      return app::RunSimCommand(line);
    case app::Command::Shot:
      return app::RunShotCommand(line);
    case app::Command::Play:
      return app::RunPlayCommand(line);
    case app::Command::Sweep:
      return app::RunSweepCommand(line);
    case app::Command::Save:
      return app::RunSaveCommand(line);
  }
  return 1;
}
