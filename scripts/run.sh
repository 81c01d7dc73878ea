#!/usr/bin/env bash
# Builds Quillfen if needed and starts it; arguments go to the program (e.g. /I icon.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "${QUILLFEN_BUILD_DIR:-$root/build}/bin/quillfen" "$@"
