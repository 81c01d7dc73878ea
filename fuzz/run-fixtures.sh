#!/usr/bin/env bash
# Builds the document fuzz target with clang and its sanitizers in a build directory of
# its own and runs it once over every committed document fixture and the fuzz seeds, so
# that CI catches a memory or undefined-behaviour error on them without a campaign.
# Usage: run-fixtures.sh <source dir> <build dir>
set -euo pipefail
src=$1
build=$2
cmake -S "$src" -B "$build" -DQUILLFEN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_documents -j2 >/dev/null
inputs=("$src"/tests/data/documents/*.{doc,xls,ppt,bin})
[ -d "$src/fuzz/seeds" ] && inputs+=("$src"/fuzz/seeds/*)
existing=()
for f in "${inputs[@]}"; do [ -f "$f" ] && existing+=("$f"); done
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$build/bin/fuzz_documents" "${existing[@]}"
