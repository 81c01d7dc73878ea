#!/usr/bin/env bash
# Re-creates the HEIF and AVIF fixtures in this folder. Not run by the build or CI: the
# files are committed. Needs python3 (standard library only) and heif-enc:
#   apt-get install python3 libheif-examples
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 make_heif.py png "$work/rgb8.png"  64 48 2 8
python3 make_heif.py png "$work/rgb16.png" 64 48 2 16
python3 make_heif.py png "$work/grey8.png" 64 64 0 8
python3 make_heif.py png "$work/grey16.png" 64 48 0 16

heif-enc -q 30 -o heic-8bit.heic "$work/rgb8.png"
heif-enc -q 30 -b 10 -o heic-10bit.heic "$work/rgb16.png"
heif-enc -q 30 -o heic-grey.heic "$work/grey8.png"
heif-enc -q 30 -b 10 -o heic-grey10.heic "$work/grey16.png"
# 300 x 150 dots per inch in the JPEG's EXIF block, which heif-enc carries over.
heif-enc -q 30 -o heic-exif.heic ../jpeg-exif.jpg
heif-enc -q 30 -o avif-8bit.avif "$work/rgb8.png"
# aom 3.6 asserts on 10-bit 4:2:0 from heif-enc here; 4:2:2 encodes.
heif-enc -q 30 -b 10 -p chroma=422 -o avif-10bit.avif "$work/rgb16.png"
heif-enc -q 30 -b 12 -o avif-12bit.avif "$work/rgb16.png"
heif-enc -q 30 -b 12 -o avif-grey12.avif "$work/grey16.png"

# A quarter turn (irot) on the 64 x 48 image: viewers show it 48 x 64.
python3 make_heif.py irot heic-8bit.heic heic-rotated.heic 1

# Without pixi, monochrome is told by the codec configuration: hvcC of the grid's first
# tile, av1C of the AVIF image.
python3 make_heif.py nopixi heic-grey10.heic heic-grey10-nopixi.heic
python3 make_heif.py nopixi avif-grey12.avif avif-grey12-nopixi.avif
python3 make_heif.py nopixi avif-8bit.avif avif-8bit-nopixi.avif

# Hostile: a declared size far beyond what any reader should allocate, a file cut inside
# its meta box, and a file whose boxes after ftyp are noise.
python3 make_heif.py ispe heic-8bit.heic broken-huge.heic 100000 100000
head -c 200 avif-8bit.avif > broken-truncated.avif
python3 - <<'PY'
import random
data = open("heic-8bit.heic", "rb").read()
ftyp = int.from_bytes(data[:4], "big")
random.seed(7)
open("broken-garbage.heic", "wb").write(data[:ftyp] + bytes(random.randrange(256) for _ in range(400)))
PY
