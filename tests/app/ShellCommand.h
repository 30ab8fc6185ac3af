// Runs a shell command line for the tests that drive the crafter program (or the tools
// around it) as a user would, and gives back its exit status and what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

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

// The start of a command line that runs the crafter program as an account for which folder
// permissions bind: the program itself for an ordinary user, and for root (whom permissions
// do not bind) a copy run as "nobody". Root's build may lie in a home only root can enter,
// where nobody cannot reach the program or its content, so the copy is laid out as an
// install (bin/crafter beside share/idle-crafter) in `folder`, a folder of the test's own
// under the temporary folder. Empty when the copy cannot be made.
inline std::string CrafterAsOrdinaryUser(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return CRAFTER_BINARY;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = folder / "bin" / "crafter";
  if (!fs::exists(program)) {
    fs::create_directories(program.parent_path(), error);
    if (!error) fs::copy_file(CRAFTER_BINARY, program, error);
    if (!error) fs::create_directories(folder / "share", error);
    if (!error) {
      fs::copy(fs::path(CRAFTER_SOURCE_DIR) / "content", folder / "share" / "idle-crafter", fs::copy_options::recursive,
               error);
    }
    if (error) return "";
  }
  // Every folder from the root down must let nobody through.
  for (fs::path up = folder; !up.empty() && up != up.root_path(); up = up.parent_path()) {
    if (::access(up.c_str(), X_OK) != 0) return "";
    const fs::perms perms = fs::status(up, error).permissions();
    if (error || (perms & fs::perms::others_exec) == fs::perms::none) return "";
  }
  return "setpriv --reuid=65534 --regid=65534 --clear-groups " + program.string();
}

}  // namespace testing_shell
