#!/usr/bin/env bash
# Builds the libFuzzer target of the image reader with clang and runs one campaign, seeded
# with the committed fixtures. Needs clang (Debian's clang package).
#   fuzz/image_fuzz.sh [seconds] [build-dir]
# The corpus grows in <build-dir>/image-corpus; crashes land in <build-dir>/image-artifacts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-1800}
build=${2:-$root/build-fuzz}
cmake -S "$root" -B "$build" -DQUILLFEN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target image_fuzz -j2
mkdir -p "$build/image-corpus" "$build/image-artifacts"
cd "$build"
exec ./bin/image_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$build/image-artifacts/" \
     "$build/image-corpus" "$root/tests/data/images"
