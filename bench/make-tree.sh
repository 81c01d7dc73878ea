#!/usr/bin/env bash
# Makes the folder walk's benchmark tree: 20,000 folders holding 10 files each (200,000
# empty files) under DIR, the same on every run and machine.
#   bench/make-tree.sh DIR
# DIR must be missing or empty. Needs only what every Debian system has: bash, awk (mawk or
# gawk), xargs (findutils), mkdir and touch (coreutils).
#
# Shape: 20 top folders, 9 folders in each, 110 in each of those (20 + 180 + 19,800).
# Names mix letter case, blanks, accented letters, hidden names and extensions, so that a
# pattern pair such as "*.doc,*.txt" matches about a quarter of the files in any letter
# case. One deep folder is named "$RECYCLE.BIN", one "RECYCLER" (never entered by the walk),
# one "Recycled" (entered), and one file is named "RECYCLE.txt" (found).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
if [ -n "$(ls -A "$dir")" ]; then
  echo "$dir is not empty" >&2
  exit 1
fi
cd "$dir"

# Every line is one path relative to DIR; folders first, parents before children.
awk '
function folderName(level, i,    k) {
  k = (level * 7919 + i * 104729) % 9
  if (k == 0) return sprintf("Folder %d", i)
  if (k == 1) return sprintf("src%d", i)
  if (k == 2) return sprintf("Documents %02d", i)
  if (k == 3) return sprintf("r\303\251sum\303\251s-%d", i)
  if (k == 4) return sprintf(".cache%d", i)
  if (k == 5) return sprintf("ARCHIVE_%d", i)
  if (k == 6) return sprintf("photos %d 2003", i)
  if (k == 7) return sprintf("Data.%d", i)
  return sprintf("x%d", i)
}
BEGIN {
  for (a = 0; a < 20; a++) {
    pa = folderName(1, a)
    print pa
    for (b = 0; b < 9; b++) {
      pb = pa "/" folderName(2, b)
      print pb
      for (c = 0; c < 110; c++) {
        name = folderName(3, c)
        if (a == 3 && b == 4 && c == 5) name = "$RECYCLE.BIN"
        if (a == 11 && b == 2 && c == 50) name = "RECYCLER"
        if (a == 7 && b == 7 && c == 7) name = "Recycled"
        print pb "/" name
      }
    }
  }
}' > .folders
xargs -d '\n' mkdir -p < .folders

# Ten files per folder; a linear congruential generator (exact in awk doubles) picks stems
# and extensions.
awk '
BEGIN {
  split("doc DOC txt TXT Txt xls pdf jpg docx txt.bak log md tif", ext, " ")
  nExt = 13
  split("report|Q3 summary|notes|IMG_|r\303\251sum\303\251|.hidden|data|Minutes of meeting|a", stem, "|")
  nStem = 9
  x = 12345
}
{
  for (f = 0; f < 10; f++) {
    x = (x * 69069 + 1) % 4294967296
    s = stem[int(x / 65536) % nStem + 1]
    e = int(x / 256) % (nExt + 1)
    name = s "_" NR "_" f
    if (e < nExt) name = name "." ext[e + 1]
    if (NR == 777 && f == 0) name = "RECYCLE.txt"
    print $0 "/" name
  }
}' .folders | xargs -d '\n' touch
rm .folders

echo "made $(find . -type d | wc -l) folders (with the top) and $(find . -type f | wc -l) files in $dir"
