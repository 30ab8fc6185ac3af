// Runs a shell command line for the tests that drive the crafter program (or the tools
// around it) as a user would, and gives back its exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_shell {

struct CommandOutput {
  int Status = -1;
  std::string Text;  // standard output, and standard error where the line sends it there
};

inline CommandOutput RunShell(const std::string& command) {
  CommandOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out.Text += buffer;
  out.Status = WEXITSTATUS(pclose(pipe));
  return out;
}

}  // namespace testing_shell
