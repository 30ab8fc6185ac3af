/*
 * Asks the C library about stderr's own descriptor on each call.
 */
#include "app/Terminal.h"

#include <unistd.h>

#include <cstdio>

namespace app {

bool StandardErrorIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

}  // namespace app
