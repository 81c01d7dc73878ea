#!/usr/bin/env python3
"""Writes the image fixtures whose bytes must be exactly so (BMP, PCX, DCX, GIF, raw TIFF
and the broken files), with nothing but the standard library. make-fixtures.sh calls it
and then derives the compressed TIFF variants and the JPEG files with tiffcp and convert."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def grey_palette(n):
    step = 255 // (n - 1)
    return [(i * step, i * step, i * step) for i in range(n)]


def colour_palette(n):
    return [((i * 37) & 255, (i * 91 + 40) & 255, (i * 13 + 200) & 255) for i in range(n)]


# ---------------------------------------------------------------- BMP
def bmp(name, w, h, bits, palette=None, compression=0, ppm=(2835, 2835), topdown=False,
        header=40, masks=None, data=None, colours_used=0):
    if header == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bits)
        pal = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in (palette or []))
    else:
        info = struct.pack("<IiiHHIIiiII", header, w, -h if topdown else h, 1, bits, compression,
                           0, ppm[0], ppm[1], colours_used, 0)
        if header == 108:
            info += struct.pack("<IIII", *(masks + [0xFF000000])) + b"BGRs" + bytes(36 + 12)
            masks = None
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in (palette or []))
        if masks:
            pal += struct.pack("<III", *masks)
    if data is None:
        row = ((w * bits + 31) // 32) * 4
        data = bytes((x * 7 + y) & 255 for y in range(h) for x in range(row))
    off = 14 + len(info) + len(pal)
    write(name, b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + info + pal + data)


def rle8(w, h):
    out = b""
    for y in range(h):
        out += bytes([w, y & 7, 0, 0])
    return out + b"\x00\x01"


def rle4(w, h):
    out = b""
    for y in range(h):
        out += bytes([w, 0x12, 0, 0])
    return out + b"\x00\x01"


def make_bmp():
    bmp("bmp-1bit.bmp", 8, 4, 1, [(0, 0, 0), (255, 255, 255)])
    bmp("bmp-4bit.bmp", 6, 4, 4, colour_palette(16), ppm=(3780, 3780))
    bmp("bmp-4bit-grey.bmp", 6, 4, 4, grey_palette(16))
    bmp("bmp-8bit.bmp", 5, 3, 8, colour_palette(256))
    bmp("bmp-8bit-grey.bmp", 5, 3, 8, grey_palette(256))
    bmp("bmp-8bit-grey-used.bmp", 5, 3, 8, grey_palette(16), colours_used=16)
    bmp("bmp-rle8.bmp", 7, 3, 8, colour_palette(256), compression=1, data=rle8(7, 3))
    bmp("bmp-rle4.bmp", 7, 3, 4, colour_palette(16), compression=2, data=rle4(7, 3))
    bmp("bmp-24bit-topdown.bmp", 3, 5, 24, topdown=True, ppm=(11811, 5906))
    bmp("bmp-32bit.bmp", 3, 2, 32)
    bmp("bmp-32bit-bitfields.bmp", 3, 2, 32, compression=3,
        masks=[0x00FF0000, 0x0000FF00, 0x000000FF])
    bmp("bmp-32bit-rgba.bmp", 3, 2, 32, compression=3, header=108,
        masks=[0x000000FF, 0x0000FF00, 0x00FF0000])
    bmp("bmp-16bit.bmp", 3, 2, 16)
    bmp("bmp-os2.bmp", 4, 2, 24, header=12)
    bmp("bmp-0dpi.bmp", 4, 2, 24, ppm=(0, 0))


# ---------------------------------------------------------------- PCX / DCX
def pcx_rle(line):
    out = bytearray()
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and line[i + run] == line[i] and run < 63:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out += bytes([0xC0 | run, line[i]])
        else:
            out.append(line[i])
        i += run
    return bytes(out)


def pcx(w, h, bits, planes, header_palette=None, vga_palette=None, dpi=(300, 150),
        encoding=1, window=(0, 0)):
    bpl = ((w * bits + 7) // 8 + 1) & ~1
    pal16 = b"".join(bytes(c) for c in (header_palette or [])).ljust(48, b"\0")
    x0, y0 = window
    head = struct.pack("<BBBBHHHHHH", 0x0A, 5, encoding, bits, x0, y0, x0 + w - 1, y0 + h - 1,
                       dpi[0], dpi[1]) + pal16 + struct.pack("<BBHHHH", 0, planes, bpl, 1, 0, 0)
    head = head.ljust(128, b"\0")
    body = b""
    for y in range(h):
        for p in range(planes):
            line = bytes(((x + y + p) * 29) & 255 for x in range(bpl))
            body += pcx_rle(line) if encoding else line
    if vga_palette:
        body += b"\x0c" + b"".join(bytes(c) for c in vga_palette)
    return head + body


def make_pcx():
    write("pcx-1bit.pcx", pcx(16, 4, 1, 1, header_palette=[(0, 0, 0), (255, 255, 255)]))
    write("pcx-4bit-planes.pcx", pcx(8, 4, 1, 4, header_palette=colour_palette(16)))
    write("pcx-4bit-grey.pcx", pcx(8, 4, 4, 1, header_palette=grey_palette(16)))
    write("pcx-8bit.pcx", pcx(6, 3, 8, 1, vga_palette=colour_palette(256)))
    write("pcx-8bit-grey.pcx", pcx(6, 3, 8, 1, vga_palette=grey_palette(256), window=(10, 20)))
    write("pcx-24bit.pcx", pcx(5, 3, 8, 3, dpi=(72, 72)))
    write("pcx-uncompressed.pcx", pcx(5, 3, 8, 3, dpi=(96, 96), encoding=0))
    pages = [pcx(9, 7, 8, 1, vga_palette=grey_palette(256), dpi=(200, 200)),
             pcx(4, 4, 1, 1), pcx(5, 3, 8, 3)]
    table_size = 4 + 4 * (len(pages) + 1)
    offsets, at = [], table_size
    for p in pages:
        offsets.append(at)
        at += len(p)
    write("dcx-3pages.dcx", struct.pack("<I", 987654321) + struct.pack("<%dI" % (len(pages) + 1),
                                                                         *(offsets + [0])) + b"".join(pages))


# ---------------------------------------------------------------- GIF
def lzw(pixels, min_size):
    # Literal codes only, with a clear code often enough that the code width never grows:
    # valid for every decoder, and the fixtures are tiny.
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    codes = [clear]
    since = 0
    for p in pixels:
        if since == clear - 3:
            codes.append(clear)
            since = 0
        codes.append(p)
        since += 1
    codes.append(end)
    acc = nbits = 0
    out = bytearray()
    for c in codes:
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 255)
    blocks = b""
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes([min_size]) + blocks + b"\0"


def gif(name, w, h, bits, palette, local=False, extension=True):
    size_field = bits - 1
    table = b"".join(bytes(c) for c in palette).ljust(3 * (1 << bits), b"\0")
    packed = (0 if local else 0x80) | (size_field << 4) | (0 if local else size_field)
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, packed, 0, 0)
    if not local:
        out += table
    if extension:
        out += b"\x21\xf9\x04\x00\x00\x00\x00\x00"          # graphic control
        out += b"\x21\xfe\x05hello\x00"                       # comment
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, (0x80 | size_field) if local else 0)
    if local:
        out += table
    pixels = [(x + y) % len(palette) for y in range(h) for x in range(w)]
    out += lzw(pixels, max(2, bits)) + b"\x3b"
    write(name, out)


def make_gif():
    gif("gif-bw.gif", 8, 8, 1, [(0, 0, 0), (255, 255, 255)])
    gif("gif-4bit.gif", 10, 6, 4, colour_palette(16))
    gif("gif-4bit-grey.gif", 10, 6, 3, grey_palette(8))
    gif("gif-8bit.gif", 12, 9, 8, colour_palette(256))
    gif("gif-8bit-grey.gif", 12, 9, 8, grey_palette(256))
    gif("gif-local-table.gif", 7, 5, 6, colour_palette(64), local=True)


# ---------------------------------------------------------------- TIFF
SHORT, LONG, RATIONAL = 3, 4, 5


def tiff(pages, big_endian=False, loop=False, prefix=b""):
    """pages: list of dicts of tag -> (type, values); 'data' -> strip bytes."""
    e = ">" if big_endian else "<"
    out = bytearray((b"MM\0*" if big_endian else b"II*\0") + b"\0\0\0\0")
    out += prefix
    ifd_offsets, next_fields = [], []
    for page in pages:
        tags = dict(page)
        data = tags.pop("data")
        if len(out) % 2:
            out.append(0)
        strip_at = len(out)
        out += data
        tags[273] = (LONG, [strip_at])
        tags[279] = (LONG, [len(data)])
        values = {}
        for tag, (typ, vals) in sorted(tags.items()):
            if typ == RATIONAL:
                raw = b"".join(struct.pack(e + "II", *v) for v in vals)
            elif typ == SHORT:
                raw = struct.pack(e + "%dH" % len(vals), *vals)
            else:
                raw = struct.pack(e + "%dI" % len(vals), *vals)
            if len(raw) > 4:
                if len(out) % 2:
                    out.append(0)
                values[tag] = (typ, len(vals), len(out), True)
                out += raw
            else:
                values[tag] = (typ, len(vals), raw.ljust(4, b"\0"), False)
        if len(out) % 2:
            out.append(0)
        ifd_offsets.append(len(out))
        out += struct.pack(e + "H", len(values))
        for tag in sorted(values):
            typ, count, v, is_offset = values[tag]
            out += struct.pack(e + "HHI", tag, typ, count)
            out += struct.pack(e + "I", v) if is_offset else v
        next_fields.append(len(out))
        out += b"\0\0\0\0"
    struct.pack_into(e + "I", out, 4, ifd_offsets[0])
    for i in range(len(pages) - 1):
        struct.pack_into(e + "I", out, next_fields[i], ifd_offsets[i + 1])
    if loop:
        struct.pack_into(e + "I", out, next_fields[-1], ifd_offsets[0])
    return bytes(out)


def tiff_page(w, h, bits, photometric, samples=1, res=((300, 1), (300, 1)), unit=2,
              colormap=None, compression=1, extra=None):
    row = (w * bits * samples + 7) // 8
    tags = {
        256: (SHORT, [w]), 257: (SHORT, [h]),
        258: (SHORT, [bits] * samples), 259: (SHORT, [compression]),
        277: (SHORT, [samples]), 278: (SHORT, [h]), 284: (SHORT, [1]),
        "data": bytes((i * 13) & 255 for i in range(row * h)),
    }
    if photometric is not None:
        tags[262] = (SHORT, [photometric])
    if res:
        tags[282] = (RATIONAL, [res[0]])
        tags[283] = (RATIONAL, [res[1]])
        tags[296] = (SHORT, [unit])
    if colormap:
        n = 1 << bits
        cm = colormap[:n] + [(0, 0, 0)] * (n - len(colormap))
        tags[320] = (SHORT, [c[0] * 257 for c in cm] + [c[1] * 257 for c in cm] + [c[2] * 257 for c in cm])
    if extra:
        tags.update(extra)
    return tags


def make_tiff():
    write("base-bilevel.tif", tiff([tiff_page(16, 8, 1, 0, res=((200, 1), (100, 1)))]))
    write("base-grey8.tif", tiff([tiff_page(6, 4, 8, 1)]))
    write("base-rgb.tif", tiff([tiff_page(6, 4, 8, 2, samples=3, res=((72, 1), (72, 1)))]))
    write("tiff-grey4.tif", tiff([tiff_page(6, 4, 4, 1)]))
    write("tiff-palette8.tif", tiff([tiff_page(5, 3, 8, 3, colormap=colour_palette(256))]))
    write("tiff-palette4-grey.tif", tiff([tiff_page(5, 3, 4, 3, colormap=grey_palette(16))]))
    write("tiff-palette4.tif", tiff([tiff_page(5, 3, 4, 3, colormap=colour_palette(16))]))
    write("tiff-rgba.tif", tiff([tiff_page(4, 2, 8, 2, samples=4, extra={338: (SHORT, [2])})]))
    write("tiff-cm-bigendian.tif", tiff([tiff_page(4, 2, 8, 1, res=((118, 1), (472, 4)), unit=3)],
                                        big_endian=True))
    write("tiff-no-unit.tif", tiff([tiff_page(4, 2, 8, 1, res=((300, 1), (300, 1)), unit=1)]))
    write("tiff-no-resolution.tif", tiff([tiff_page(4, 2, 8, 1, res=None)]))
    # A width beyond the 32-bit signed range (TIFF widths are unsigned).
    wide = tiff_page(4, 2, 8, 1)
    wide[256] = (LONG, [3000000000])
    write("tiff-wide.tif", tiff([wide]))
    write("tiff-16bit.tif", tiff([tiff_page(4, 2, 16, 1)]))
    write("tiff-16bit-rgb.tif", tiff([tiff_page(4, 2, 16, 2, samples=3, res=((150, 1), (150, 1)))]))
    write("tiff-cmyk.tif", tiff([tiff_page(4, 2, 8, 5, samples=4)]))
    # Kinds without a code: 16-bit CMYK, separated inks that are not CMYK (InkSet 2),
    # CIELab, and no Photometric at all.
    write("tiff-cmyk-16bit.tif", tiff([tiff_page(4, 2, 16, 5, samples=4)]))
    write("tiff-separated-inks.tif", tiff([tiff_page(4, 2, 8, 5, samples=4, extra={332: (SHORT, [2])})]))
    write("tiff-cielab.tif", tiff([tiff_page(4, 2, 8, 8, samples=3)]))
    write("tiff-no-photometric.tif", tiff([tiff_page(4, 2, 8, None)]))
    # Modified Huffman (compression 2): the strip is not valid MH data; only the header
    # is read, and no tool here writes MH.
    write("tiff-ccitt-mh.tif", tiff([tiff_page(16, 2, 1, 0, compression=2)]))
    pages = [tiff_page(8, 4, 1, 0), tiff_page(6, 3, 8, 1), tiff_page(4, 2, 8, 2, samples=3)]
    write("tiff-3pages.tif", tiff(pages))
    write("tiff-directory-loop.tif", tiff(pages[:2], loop=True))
    # XIF: TIFF content with the mark at bytes 8-17.
    write("xif-extended.xif", tiff([tiff_page(8, 4, 1, 0)], prefix=b" eXtended "))


# ---------------------------------------------------------------- broken and unsupported
def make_broken():
    write("picture.gif", b"This is a plain text file that only has the name of a picture.\n")
    write("empty-file.bmp", b"")
    write("broken-truncated.gif", b"GIF89a\x10\x00")
    write("broken-header.bmp", b"BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0")
    write("broken-truncated.tif", b"II*\0\x00\x10\0\0" + bytes(8))
    write("broken-palette.bmp", open(os.path.join(OUT, "bmp-8bit.bmp"), "rb").read()[:80])
    good = pcx(4, 4, 8, 1)
    write("broken-pcx-window.pcx", good[:4] + struct.pack("<H", 10) + good[6:])   # Xmin > Xmax
    write("broken-dcx-offset.dcx", struct.pack("<III", 987654321, 5000, 0) + bytes(16))
    # A compound file whose root entry carries the fax format's class id.
    sector = 512
    head = bytearray(sector)
    head[0:8] = bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1])
    struct.pack_into("<HHH", head, 0x18, 0x3E, 3, 0xFFFE)
    struct.pack_into("<H", head, 0x1E, 9)
    struct.pack_into("<H", head, 0x20, 6)
    struct.pack_into("<I", head, 0x30, 0)
    directory = bytearray(sector)
    name = "Root Entry".encode("utf-16-le") + b"\0\0"
    directory[0:len(name)] = name
    struct.pack_into("<H", directory, 0x40, len(name))
    directory[0x42] = 5
    directory[0x50:0x60] = bytes([0x80, 0x1C, 0xB0, 0x02, 0x3D, 0xE0, 0x1A, 0x10,
                                  0xB2, 0x94, 0x00, 0xDD, 0x01, 0x0F, 0x2B, 0xF9])
    write("fax-document.bin", bytes(head) + bytes(directory))
    write("sample.wif", bytes(range(64)))


if __name__ == "__main__":
    make_bmp()
    make_pcx()
    make_gif()
    make_tiff()
    make_broken()
