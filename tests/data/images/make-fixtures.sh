#!/usr/bin/env bash
# Re-creates the image fixtures in this folder. Not run by the build or CI: the files are
# committed. Needs python3 (standard library only), libtiff-tools (tiffcp) and
# imagemagick (convert):  apt-get install python3 libtiff-tools imagemagick
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
convert=/usr/bin/convert

python3 make_fixtures.py "$here"
python3 make_png_webp.py "$here"

# TIFF compressions from the uncompressed bases.
tiffcp -c none     base-rgb.tif      tiff-none-rgb.tif
tiffcp -c lzw      base-rgb.tif      tiff-lzw-rgb.tif
tiffcp -c packbits base-grey8.tif    tiff-packbits-grey.tif
tiffcp -c g3:1d    base-bilevel.tif  tiff-g3-1d.tif
tiffcp -c g3:2d    base-bilevel.tif  tiff-g3-2d.tif
tiffcp -c g4       base-bilevel.tif  tiff-g4.tif
tiffcp -c jpeg     base-rgb.tif      tiff-jpeg-rgb.tif
tiffcp -c zip      base-grey8.tif    tiff-deflate-grey.tif
tiffcp -c lzw      base-bilevel.tif  tiff-lzw-bilevel.tif
rm -f base-bilevel.tif base-grey8.tif base-rgb.tif

# JPEG: the 640 x 480 colour example (flat colour, so a few kilobytes), grey, JFIF densities.
"$convert" -size 640x480 xc:'#3a6ea5' -strip -quality 40 -units PixelsPerInch -density 96 jpeg-640x480.jpg
"$convert" -size 8x6 gradient:black-white -colorspace Gray -strip -units PixelsPerInch -density 72 jpeg-grey.jpg
"$convert" -size 8x6 xc:orange -strip -units PixelsPerCentimeter -density 118 jpeg-jfif-cm.jpg
"$convert" -size 8x6 xc:orange -strip -units Undefined -density 1 jpeg-jfif-aspect.jpg
# The library writes four components as YCCK (the Adobe block's transform 2).
"$convert" -size 8x6 xc:orange -strip -colorspace CMYK jpeg-ycck.jpg
python3 - <<'PY'
import struct
# An EXIF block (300 x 150 dots per inch) in front of a JFIF one that says 118 per cm: EXIF wins.
src = open("jpeg-jfif-cm.jpg", "rb").read()
tiff = b"II*\0" + struct.pack("<I", 8)
entries = [(0x011A, 5, 1, 8 + 2 + 3 * 12 + 4), (0x011B, 5, 1, 8 + 2 + 3 * 12 + 4 + 8), (0x0128, 3, 1, 2)]
tiff += struct.pack("<H", 3) + b"".join(struct.pack("<HHII", *e) for e in entries) + bytes(4)
tiff += struct.pack("<IIII", 300, 1, 300, 2)
app1 = b"Exif\0\0" + tiff
open("jpeg-exif.jpg", "wb").write(src[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + src[2:])
# A 12-bit frame header: the image is well formed, its precision has no code.
data = bytearray(open("jpeg-grey.jpg", "rb").read())
sof = data.find(b"\xff\xc0")
data[sof + 4] = 12
open("jpeg-12bit.jpg", "wb").write(bytes(data))
# The colour one as a 12-bit extended frame (SOF1), with its JFIF density of 118 per cm.
data = bytearray(open("jpeg-jfif-cm.jpg", "rb").read())
sof = data.find(b"\xff\xc0")
data[sof + 1] = 0xC1
data[sof + 4] = 12
open("jpeg-12bit-rgb.jpg", "wb").write(bytes(data))
# Plain CMYK: the YCCK file with the Adobe block's transform set to 0.
data = bytearray(open("jpeg-ycck.jpg", "rb").read())
adobe = data.find(b"\xff\xee")
assert adobe > 0 and data[adobe + 4:adobe + 9] == b"Adobe" and data[adobe + 15] == 2
data[adobe + 15] = 0
open("jpeg-cmyk.jpg", "wb").write(bytes(data))
# Deflate under its older number (32946), which tiffcp does not write.
data = bytearray(open("tiff-deflate-grey.tif", "rb").read())
first = struct.unpack_from("<I", data, 4)[0]
for i in range(struct.unpack_from("<H", data, first)[0]):
    entry = first + 2 + 12 * i
    if struct.unpack_from("<H", data, entry)[0] == 259:
        struct.pack_into("<H", data, entry + 8, 32946)
open("tiff-deflate-old.tif", "wb").write(bytes(data))
# Cut short inside the frame header.
big = open("jpeg-640x480.jpg", "rb").read()
open("broken-truncated.jpg", "wb").write(big[:big.find(b"\xff\xc0") + 6])
PY
ls -l "$here"
