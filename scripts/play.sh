#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display exists,
# headless (a few seconds, screenshots written to build/dev/screenshots) otherwise.
# Extra arguments go to the launcher (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
# Only what a run needs: the library, the Java side (the launcher script comes with configure)
# and the generated assets.
cmake --build --preset dev --target glyphfall glyphfall_java assets
exec build/dev/bin/glyphfall-play "$@"
