#!/usr/bin/env bash
# quillfen-export on a file server one round trip away: the tree is served through
# latencyfs (every request answered after LATENCY_MS, requests served side by side, as a
# real server does) and timed against find, which only lists the tree, and against exiftool
# run eight at a time, the quickest a user gets from it there. Each command is one whole
# process timed by the mount's wrapper, which also counts the requests the server answered.
# Before timing, the export through the mount is checked against the export of the local
# tree: the same lines apart from the Location and Url columns (which name the mount) and
# Created: the latency server reports no birth time, so a file's change time stands in.
#
#   bench/network-drive.sh TREE [LATENCY_MS] [path/to/quillfen-export]
#
# TREE: at least 1,500 documents and images like users have, e.g. the set that
# build/bin/bench_real_files FOLDER 2200 leaves in FOLDER/set-2200 (camera JPEGs with big
# EXIF blocks, multi-page TIFFs, animated GIFs, long property sets), with today's documents
# of bench_modern_documents beside it. LATENCY_MS defaults to 1. Every command is timed
# ROUNDS times (default 3), after the same warm-up, and its best time kept.
#
# Needs (for this benchmark only, so not in scripts/packages.txt): python3-fusepy and fuse
# (apt-get install python3-fusepy fuse), /dev/fuse and the right to mount (root, as CI has),
# exiftool, and ../shared/tools/on-latency-mount.sh beside the checkout (or LATENCY_MOUNT).
set -euo pipefail
tree=$(cd "$1" && pwd)
ms=${2:-1}
tool=$(realpath "${3:-build/bin/quillfen-export}")
here=$(cd "$(dirname "$0")/.." && pwd)
mount=${LATENCY_MOUNT:-$here/../shared/tools/on-latency-mount.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=$(find "$tree" -type f | wc -l)
echo "tree: $tree, $files files; latency $ms ms"

# The same export, apart from the columns that name where the tree is.
without_place() { awk -F'^' 'BEGIN { OFS = "^" } { $5 = ""; $6 = ""; $8 = ""; print }' "$1"; }
"$tool" -r "$tree" > "$work/warm.txt" 2>/dev/null || true   # access times settle on the first read
"$tool" -r "$tree" > "$work/local.txt" 2>"$work/local.err" || true
"$mount" "$tree" "$ms" sh -c "'$tool' -r {} > '$work/mount.txt' 2>'$work/mount.err'" > /dev/null
if cmp -s <(without_place "$work/local.txt") <(without_place "$work/mount.txt"); then
    echo "same output through the mount as on the local tree ($(($(wc -l < "$work/local.txt") - 1)) lines)"
else
    echo "OUTPUT DIFFERS through the mount (first differences):"
    diff <(without_place "$work/local.txt") <(without_place "$work/mount.txt") | head -6 || true
fi

rounds=${ROUNDS:-3}
run() {   # the best of $rounds timed lines of on-latency-mount.sh; keeps its seconds and requests
    local line best=""
    for ((round = 0; round < rounds; ++round)); do
        line=$("$mount" "$tree" "$ms" "$@")
        local s
        s=$(echo "$line" | awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "s") print $i }' | tail -1)
        if [ -z "$best" ] || (( $(echo "$s < $best" | bc) )); then
            best=$s
            requests=$(echo "$line" | grep -o 'answered: [0-9]*' | grep -o '[0-9]*$' || echo 0)
            kept=$line
        fi
    done
    echo "$kept"
    seconds=$best
}
run find {} -type f
find_s=$seconds find_r=$requests
run "$tool" -r {}
all_s=$seconds all_r=$requests
run "$tool" -r -c 'Url to File' {}
paths_s=$seconds
run sh -c "find {} -type f -print0 | xargs -0 -P 8 -n 100 exiftool -csv"
peer_s=$seconds

echo
printf 'all 41 columns: %.2f x find (%s s vs %s s)\n' "$(echo "$all_s / $find_s" | bc -l)" "$all_s" "$find_s"
printf 'paths only:     %.2f x find\n' "$(echo "$paths_s / $find_s" | bc -l)"
printf 'xargs -P 8 exiftool / all columns: %.1f x\n' "$(echo "$peer_s / $all_s" | bc -l)"
printf 'requests per file: find %.2f, all columns %.2f\n' "$(echo "$find_r / $files" | bc -l)" "$(echo "$all_r / $files" | bc -l)"
