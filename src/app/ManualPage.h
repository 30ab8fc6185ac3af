// The manual page crafter(6), written in roff from the same tables and words as --help, so
// that the two never tell different stories.
#pragma once

#include <string>

namespace app {

// `date` is the page's date, as the build gives it (YYYY-MM-DD).
std::string ManualPage(const std::string& date);

}  // namespace app
