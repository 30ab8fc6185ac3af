#!/usr/bin/env bash
# Sets up what is missing, builds the game, and starts it. Arguments go to crafter.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup"
"$root/scripts/build" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/crafter" "$@"
