#!/usr/bin/env bash
# The walk on a file server one round trip away: quillfen-export with paths only
# ("Url to File") against `find -type f`, both on the same tree served through
# ../shared/tools/on-latency-mount.sh (every request answered after LATENCY_MS, requests
# served concurrently, as a real server does). Prints each side's best time of ROUNDS,
# the server's request count and the ratio (target: the walk at most 0.6 times find's
# time: it lists several folders at once where find lists one after another).
#
#   bench/latency-walk.sh [path/to/quillfen-export] [TREE] [LATENCY_MS] [ROUNDS]
#
# TREE, when missing or not given (a temporary folder then), is made here: the documents
# and images of tests/data copied into 170 folders three levels deep (10 top folders, 4
# below each, 3 below those, and the top), 10 or 11 files in each, 1,750 files in all. Before timing, both sides are run on the local tree
# and must list the same files.
#
# Needs python3-fusepy and fuse (apt-get install python3-fusepy fuse), and root or access
# to /dev/fuse; findutils.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tool=$(realpath "${1:-$here/build/bin/quillfen-export}")
tree=${2:-}
latency=${3:-1}
rounds=${4:-3}
mount=${ON_LATENCY_MOUNT:-$here/../shared/tools/on-latency-mount.sh}
[ -x "$mount" ] || mount=/work/shared/tools/on-latency-mount.sh

for need in find fusermount bc; do
  command -v "$need" >/dev/null || { echo "needs $need" >&2; exit 2; }
done
/usr/bin/python3 -c 'import fusepy' 2>/dev/null || { echo "needs python3-fusepy" >&2; exit 2; }
[ -w /dev/fuse ] || { echo "needs /dev/fuse (root, or a user who may open it)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -n "$tree" ] || tree=$work/tree
if [ ! -e "$tree" ]; then
  mapfile -t samples < <(find "$here/tests/data" -type f \( -iname '*.doc' -o -iname '*.xls' -o -iname '*.ppt' \
      -o -iname '*.docx' -o -iname '*.xlsx' -o -iname '*.pptx' -o -iname '*.od?' -o -iname '*.pdf' \
      -o -iname '*.jpg' -o -iname '*.gif' -o -iname '*.tif' -o -iname '*.bmp' -o -iname '*.pcx' \) | LC_ALL=C sort)
  [ ${#samples[@]} -gt 0 ] || { echo "no samples under tests/data" >&2; exit 2; }
  n=0
  place() {   # copies the next samples into folder $1, $2 of them
    mkdir -p "$1"
    for ((k = 0; k < $2; ++k)); do
      local sample=${samples[$((n % ${#samples[@]}))]}
      local name=${sample##*/}
      cp "$sample" "$1/$((n / ${#samples[@]}))-$name"
      n=$((n + 1))
    done
  }
  place "$tree" 10
  for ((a = 0; a < 10; ++a)); do
    place "$tree/Projects $a" 10
    for ((b = 0; b < 4; ++b)); do
      place "$tree/Projects $a/Year 20$((10 + b))" 10
      for ((c = 0; c < 3; ++c)); do
        place "$tree/Projects $a/Year 20$((10 + b))/Client $c" $(( (a + b + c) % 3 == 0 ? 11 : 10 ))
      done
    done
  done
fi
tree=$(realpath "$tree")
files=$(find "$tree" -type f | wc -l)
folders=$(find "$tree" -type d | wc -l)

# The same work: both list the same files of the local tree.
find "$tree" -type f | LC_ALL=C sort > "$work/find.txt"
"$tool" -r -c 'Url to File' "$tree" | tail -n +2 | tr -d '\r' | sed -e 's|^file://||' \
  | /usr/bin/python3 -c 'import sys, urllib.parse; [print(urllib.parse.unquote(l.rstrip("\n"))) for l in sys.stdin]' \
  | LC_ALL=C sort > "$work/walk.txt"
if ! cmp -s "$work/find.txt" "$work/walk.txt"; then
  echo "find and quillfen-export list different files:" >&2
  diff "$work/find.txt" "$work/walk.txt" | head >&2
  exit 1
fi

echo "tree: $tree ($files files, $folders folders), latency ${latency} ms, best of $rounds"
best() {   # best wall time (s) of $rounds runs of the command, and the requests of that run
  local best_time="" best_requests=""
  for ((r = 0; r < rounds; ++r)); do
    local line time requests
    line=$("$mount" "$tree" "$latency" "$@")
    time=$(awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "s") print $i }' <<<"$line" | tail -1)
    requests=$(grep -o 'requests answered: [0-9]*' <<<"$line" | grep -o '[0-9]*$' || echo '?')
    if [ -z "$best_time" ] || [ "$(echo "$time < $best_time" | bc)" = 1 ]; then
      best_time=$time best_requests=$requests
    fi
  done
  echo "$best_time $best_requests"
}
read -r find_time find_requests < <(best find '{}' -type f)
read -r walk_time walk_requests < <(best "$tool" -r -c 'Url to File' '{}')
printf '%-40s %6.2f s  %6s requests\n' "find {} -type f" "$find_time" "$find_requests"
printf '%-40s %6.2f s  %6s requests\n' "quillfen-export -r -c 'Url to File' {}" "$walk_time" "$walk_requests"
printf 'paths only / find: %.2f (target <= 0.6)\n' "$(echo "$walk_time / $find_time" | bc -l)"
