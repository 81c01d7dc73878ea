#!/usr/bin/env bash
# quillfen-export against exiftool on many small files, as the sample files of test suites
# are: the document and image fixtures of tests/data (1-100 KB, about a hundred of them,
# damaged ones among them) copied to COPIES files, 100 to a folder. Both programs run as
# whole processes over the whole tree, all their columns; each is timed after one warm-up
# run, and the best of ROUNDS (default 5) is kept. Per-file cost rules here: the kernel's
# share of opening and reading, allocation, and what the readers set up for each file.
#
#   bench/sample-files.sh [path/to/quillfen-export] [COPIES]
#
# COPIES defaults to 10000. Needs exiftool (apt-get install libimage-exiftool-perl).
set -euo pipefail
tool=$(realpath "${1:-build/bin/quillfen-export}")
copies=${2:-10000}
rounds=${ROUNDS:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t samples < <(find "$here/tests/data/documents" "$here/tests/data/images" -maxdepth 1 -type f \
                       ! -name '*.py' ! -name '*.sh' | sort)
for ((i = 0; i < copies; ++i)); do
    folder=$(printf '%s/tree/folder %03d' "$work" $((i / 100)))
    ((i % 100 == 0)) && mkdir -p "$folder"
    sample=${samples[i % ${#samples[@]}]}
    cp "$sample" "$folder/$(printf '%05d' "$i")-$(basename "$sample")"
done
# The copies are written out before any timing, so that no run shares the disk with that.
sync
echo "$copies copies of ${#samples[@]} sample files ($(du -sh "$work/tree" | cut -f1))"

# Wall times are taken from bash's own clock (microseconds, no process of its own), since at
# a tenth of a second the 10 ms steps of time(1) would be a tenth of the figure.
best() {   # the best wall time in seconds of $rounds runs of "$@", after one warm-up
    "$@" > /dev/null 2>&1 || true
    local best="" start end us
    for ((round = 0; round < rounds; ++round)); do
        start=${EPOCHREALTIME/[.,]/}
        "$@" > /dev/null 2>&1 || true
        end=${EPOCHREALTIME/[.,]/}
        us=$((end - start))
        if [ -z "$best" ] || ((us < best)); then best=$us; fi
    done
    printf '%d.%06d\n' $((best / 1000000)) $((best % 1000000))
}
ours=$(best "$tool" -r "$work/tree")
printf 'quillfen-export -r, all 41 columns: %.3f s\n' "$ours"
if command -v exiftool > /dev/null; then
    theirs=$(best exiftool -csv -r "$work/tree")
    printf 'exiftool -csv -r: %.3f s\n' "$theirs"
    printf 'exiftool / quillfen-export: %.0fx\n' "$(echo "$theirs / $ours" | bc -l)"
else
    echo "exiftool not found: no ratio"
fi
