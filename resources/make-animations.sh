#!/usr/bin/env bash
# Makes the three activity animations shown while a run works (searching, reviewing,
# exporting) as small looping GIFs in resources/beside-program/. Needs ImageMagick's convert.
# Not run by the build: the GIFs are committed; run this again after changing a drawing.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/beside-program
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=120
frames=12

# Searching: a magnifying glass circling over a folder.
for i in $(seq 0 $((frames - 1))); do
  a=$(echo "$i * 6.2832 / $frames" | bc -l)
  x=$(printf '%.0f' "$(echo "60 + 22 * c($a)" | bc -l)")
  y=$(printf '%.0f' "$(echo "58 + 14 * s($a)" | bc -l)")
  convert -size ${size}x${size} xc:none \
    -fill '#f2c94c' -stroke '#b58a1b' -strokewidth 2 -draw "roundrectangle 18,40 102,96 6,6" \
    -draw "roundrectangle 18,32 52,46 4,4" \
    -fill 'rgba(200,230,255,0.6)' -stroke '#1f4e79' -strokewidth 5 -draw "circle $x,$y $((x + 16)),$y" \
    -strokewidth 7 -draw "line $((x + 12)),$((y + 12)) $((x + 26)),$((y + 26))" \
    "$work/s$(printf %02d "$i").png"
done
convert -delay 8 -loop 0 -dispose background "$work"/s*.png "$out/Searching.gif"

# Reviewing: pages turning over one by one.
for i in $(seq 0 $((frames - 1))); do
  w=$(printf '%.0f' "$(echo "40 * c($i * 3.1416 / $frames)" | bc -l)")
  left=$((60 - (w < 0 ? -w : w) ))
  convert -size ${size}x${size} xc:none \
    -fill white -stroke '#555555' -strokewidth 2 -draw "rectangle 20,20 60,100" -draw "rectangle 60,20 100,100" \
    -stroke '#9ab' -strokewidth 2 -draw "line 26,36 54,36" -draw "line 26,48 54,48" -draw "line 26,60 54,60" \
    -draw "line 66,36 94,36" -draw "line 66,48 94,48" -draw "line 66,60 94,60" \
    -fill '#e8f1fb' -stroke '#1f4e79' -strokewidth 2 -draw "rectangle $((w >= 0 ? 60 : left)),22 $((w >= 0 ? 60 + w : 60)),98" \
    "$work/r$(printf %02d "$i").png"
done
convert -delay 8 -loop 0 -dispose background "$work"/r*.png "$out/Reviewing.gif"

# Exporting: rows flowing from the grid into a sheet.
for i in $(seq 0 $((frames - 1))); do
  x=$((30 + i * 5))
  convert -size ${size}x${size} xc:none \
    -fill white -stroke '#555555' -strokewidth 2 -draw "rectangle 8,24 44,96" \
    -stroke '#9ab' -draw "line 12,40 40,40" -draw "line 12,56 40,56" -draw "line 12,72 40,72" \
    -fill '#e9f7ef' -stroke '#1e8449' -strokewidth 2 -draw "rectangle 76,24 112,96" \
    -draw "line 76,48 112,48" -draw "line 76,72 112,72" -draw "line 94,24 94,96" \
    -fill '#2e86c1' -stroke '#1f4e79' -draw "rectangle $x,54 $((x + 14)),62" \
    "$work/e$(printf %02d "$i").png"
done
convert -delay 8 -loop 0 -dispose background "$work"/e*.png "$out/Exporting.gif"
ls -la "$out"
