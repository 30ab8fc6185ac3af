// Whether standard error is a terminal that a progress bar may redraw in place: a file or a
// pipe gets no bar, which would only fill it with carriage returns. The browser build under
// node asks node, whose streams the C library cannot see.
#pragma once

namespace app {

bool StandardErrorIsTerminal();

}  // namespace app
