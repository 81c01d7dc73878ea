#!/usr/bin/env bash
# Builds Quillfen and runs every test headless, after installing what the tests need.
# Arguments go to ctest (e.g. -LE slow for the quick loop, -R TestGridModel for one test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run test
"$root/scripts/build.sh"
cd "${QUILLFEN_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
