#!/usr/bin/env bash
# The folder walk against find on an NTFS volume through ntfs-3g, where every file's
# attribute word is read: 10,000 files in 100 folders on a 64 MB image, mounted in a
# temporary folder and unmounted on the way out, whatever happens.
#   sudo bench/ntfs-walk.sh [BUILD_DIR]          (BUILD_DIR defaults to ./build)
# Needs root, /dev/fuse and ntfs-3g (mkntfs, ntfs-3g).
set -euo pipefail

build=${1:-build}
bench="$build/bin/bench_walk"
[ -x "$bench" ] || { echo "$bench not built (configure with -DQUILLFEN_BENCH=ON)" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  umount "$work/volume" 2>/dev/null || umount -l "$work/volume" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

truncate -s 64M "$work/ntfs.img"
mkntfs -F -q -f "$work/ntfs.img" >/dev/null 2>&1
mkdir "$work/volume"
ntfs-3g "$work/ntfs.img" "$work/volume"

# 100 folders of 100 files; half of the names match the benchmark's patterns.
cd "$work/volume"
for f in $(seq -w 0 99); do
  mkdir "Folder $f"
  (cd "Folder $f" && touch $(for i in $(seq -w 0 24); do echo "report$i.doc notes$i.TXT image$i.jpg data$i.bin"; done))
done
cd - >/dev/null

"$bench" "$work/volume"
