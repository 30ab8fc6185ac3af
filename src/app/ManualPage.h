// The manual page crafter(6), written in roff from the same tables and words as --help, so
// that the two never tell different stories.
#pragma once

#include <string>

namespace app {

std::string ManualPage();

}  // namespace app
