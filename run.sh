#!/usr/bin/env bash
# Sets up what is missing, builds the game, and starts it. Arguments go to crafter.
# Only the crafter program is built here; ./test.sh builds the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup"
"$root/scripts/build" "$root/build" --target crafter -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/crafter" "$@"
