#!/usr/bin/env bash
# Configures and builds Quillfen into build/ (or $QUILLFEN_BUILD_DIR), after installing
# what building and running need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLFEN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
