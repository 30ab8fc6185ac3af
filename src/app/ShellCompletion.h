// The bash completion of crafter, written at build time from the command and option tables,
// so that a new command or option completes as soon as it is in the table.
#pragma once

#include <string>

namespace app {

// A script for bash-completion's folder (share/bash-completion/completions/crafter): it
// completes the commands, each command's options and the common ones, the save's actions,
// the choices of an option that has a few, and file or folder names after an option that
// takes one.
std::string BashCompletion();

}  // namespace app
