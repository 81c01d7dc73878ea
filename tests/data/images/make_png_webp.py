#!/usr/bin/env python3
"""Writes the PNG and WebP fixtures with nothing but the standard library.

PNG files are whole: real CRCs and deflated rows of black pixels. The lossless WebP
bitstreams are whole single-colour images. The lossy bitstream is a one-macroblock key
frame, so any size up to 16 x 16 decodes from the same partition bytes."""
import os
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- EXIF
def tiff_resolution(x, y, unit, big_endian=False):
    """A TIFF header and one directory with X/Y resolution (rationals over 1) and the unit."""
    e = ">" if big_endian else "<"
    head = (b"MM" if big_endian else b"II") + struct.pack(e + "HI", 42, 8)
    entries = 3
    values_at = 8 + 2 + 12 * entries + 4
    ifd = struct.pack(e + "H", entries)
    ifd += struct.pack(e + "HHII", 0x011A, 5, 1, values_at)
    ifd += struct.pack(e + "HHII", 0x011B, 5, 1, values_at + 8)
    ifd += struct.pack(e + "HHIHH", 0x0128, 3, 1, unit, 0)
    ifd += struct.pack(e + "I", 0)
    return head + ifd + struct.pack(e + "IIII", x, 1, y, 1)


# ---------------------------------------------------------------- PNG
SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(name, w, h, depth, colour, before=(), first=b"", cut=None):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0)
    row = 1 + (w * SAMPLES[colour] * depth + 7) // 8
    idat = zlib.compress(bytes(row * h))
    data = b"\x89PNG\r\n\x1a\n" + first + chunk(b"IHDR", ihdr)
    data += b"".join(chunk(k, d) for k, d in before)
    data += chunk(b"IDAT", idat) + chunk(b"IEND", b"")
    write(name, data[:cut] if cut else data)


def phys(ppm_x, ppm_y, unit):
    return (b"pHYs", struct.pack(">IIB", ppm_x, ppm_y, unit))


def plte(colours):
    return (b"PLTE", b"".join(bytes(c) for c in colours))


# ---------------------------------------------------------------- WebP
class Bits:
    """Bits packed from the least significant end, as the lossless format reads them."""

    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, value, bits):
        self.value |= (value & ((1 << bits) - 1)) << self.count
        self.count += bits

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def vp8l(w, h, argb=(255, 40, 90, 200)):
    """A lossless image of one colour: every prefix code has a single symbol, so the
    pixels take no bits at all."""
    b = Bits()
    b.put(0x2F, 8)
    b.put(w - 1, 14)
    b.put(h - 1, 14)
    b.put(0, 1)  # alpha not used
    b.put(0, 3)  # version
    b.put(0, 1)  # no transform
    b.put(0, 1)  # no colour cache
    b.put(0, 1)  # one group of prefix codes
    a, r, g, bl = argb
    for symbol in (g, r, bl, a, 0):  # green, red, blue, alpha, distance
        b.put(1, 1)  # simple code
        b.put(0, 1)  # one symbol
        b.put(1, 1)  # eight bits wide
        b.put(symbol, 8)
    return b.bytes()


def vp8(w, h):
    """A key frame of one macroblock: frame tag, start code, sizes, first partition."""
    first_partition = bytes.fromhex("0ec0fe25a400037000")
    tag = (len(first_partition) << 5) | 0x10  # key frame, version 0, shown
    return (struct.pack("<I", tag)[:3] + b"\x9d\x01\x2a" + struct.pack("<HH", w, h) + first_partition
            + bytes(3))  # the one coefficient partition


def riff_chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")


def vp8x(flags, w, h):
    return riff_chunk(b"VP8X", bytes([flags, 0, 0, 0]) + (w - 1).to_bytes(3, "little")
                      + (h - 1).to_bytes(3, "little"))


def anmf(w, h, frame):
    header = bytes(6) + (w - 1).to_bytes(3, "little") + (h - 1).to_bytes(3, "little")
    return riff_chunk(b"ANMF", header + (100).to_bytes(3, "little") + b"\0" + frame)


def webp(name, chunks, riff_size=None, cut=None):
    body = b"WEBP" + b"".join(chunks)
    data = b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body
    write(name, data[:cut] if cut else data)


ICC, ALPHA, EXIF, ANIM = 0x20, 0x10, 0x08, 0x02

png("png-rgb-96dpi.png", 7, 5, 8, 2, [phys(3780, 3780, 1)])
png("png-grey16.png", 4, 3, 16, 0)
# pHYs with unit 0 says there is no resolution: the EXIF block is not asked.
png("png-rgba16-aspect.png", 4, 3, 16, 6, [phys(2, 1, 0), (b"eXIf", tiff_resolution(300, 300, 2))])
png("png-palette8-grey.png", 6, 4, 8, 3, [plte([(v, v, v) for v in range(0, 250, 25)])])
png("png-palette4.png", 6, 4, 4, 3, [plte([(i * 16, 255 - i * 16, 7) for i in range(16)])])
png("png-exif.png", 6, 4, 8, 0, [(b"tEXt", b"Comment\0made for the tests"),
                                 (b"eXIf", tiff_resolution(300, 150, 2, big_endian=True))])
# Apple's CgBI chunk comes before the header chunk.
png("png-cgbi.png", 5, 3, 8, 6, [phys(11811, 11811, 1)], first=chunk(b"CgBI", bytes([0x50, 0, 0x20, 6])))
# Cut in the middle of the palette chunk's header.
png("broken-truncated.png", 6, 4, 8, 3, [plte([(1, 2, 3)] * 4)], cut=8 + 25 + 5)

webp("webp-lossy.webp", [riff_chunk(b"VP8 ", vp8(7, 5))])
webp("webp-lossless.webp", [riff_chunk(b"VP8L", vp8l(300, 200))])
alph = riff_chunk(b"ALPH", b"\0" + bytes([255]) * (7 * 5))
webp("webp-extended-exif.webp", [vp8x(ALPHA | EXIF, 7, 5), alph, riff_chunk(b"VP8 ", vp8(7, 5)),
                                 riff_chunk(b"EXIF", tiff_resolution(118, 59, 3))])
webp("webp-exif-prefixed.webp", [vp8x(EXIF, 9, 6), riff_chunk(b"VP8L", vp8l(9, 6)),
                                 riff_chunk(b"EXIF", b"Exif\0\0" + tiff_resolution(300, 300, 2, True))])
webp("webp-animated.webp", [vp8x(ANIM, 20, 10), riff_chunk(b"ANIM", bytes(4) + b"\0\0"),
                            anmf(9, 6, riff_chunk(b"VP8L", vp8l(9, 6))),
                            anmf(7, 5, riff_chunk(b"VP8 ", vp8(7, 5)))])
# An ICC profile of odd size before the bitstream: the pad byte must be skipped.
webp("webp-icc-first.webp", [vp8x(ICC, 9, 6), riff_chunk(b"ICCP", b"not a profile"),
                             riff_chunk(b"VP8L", vp8l(9, 6))])
webp("webp-riff-size-lies.webp", [riff_chunk(b"VP8 ", vp8(7, 5))], riff_size=0xFFFFFFF0)
webp("broken-truncated.webp", [vp8x(0, 7, 5), riff_chunk(b"VP8 ", vp8(7, 5))], cut=12 + 18 + 8 + 6)
