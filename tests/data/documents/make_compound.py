#!/usr/bin/env python3
"""Writes the compound-file (OLE2) fixtures that LibreOffice never writes: summary and
document summary property sets carrying the counts, application name, company, links
dirty, version and the code pages 1252, 1200, 932 and 65001, a file with 4096-byte
sectors, one without the document summary stream, one without any property stream and
one whose property set is damaged and one whose stream points at a missing sector. A small writer of our own: a header, one FAT, a
mini stream for the short streams, a directory with all streams under the root.

Usage: make_compound.py <output folder> [<seed folder>]   (standard library only)
With a seed folder, the bare streams of every fixture are written there too, as seeds
for the fuzz target (fuzz/seeds).
"""
import os
import struct
import sys
from datetime import datetime, timezone

ENDOFCHAIN = 0xFFFFFFFE
FREESECT = 0xFFFFFFFF
FATSECT = 0xFFFFFFFD
NOSTREAM = 0xFFFFFFFF
MINI_CUTOFF = 4096
MINI_SECTOR = 64

SUMMARY = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")
DOC_SUMMARY = bytes.fromhex("02d5cdd59c2e1b10939708002b2cf9ae")
USER_DEFINED = bytes.fromhex("05d5cdd59c2e1b10939708002b2cf9ae")


# ---- property values -------------------------------------------------------------

def _pad4(data):
    return data + b"\0" * (-len(data) % 4)


def vt_i2(value):
    return _pad4(struct.pack("<Ih", 2, value))


def vt_i4(value):
    return struct.pack("<Ii", 3, value)


def vt_bool(value):
    return _pad4(struct.pack("<IH", 11, 0xFFFF if value else 0))


def vt_lpstr(raw):
    """raw: the stored bytes without the terminating NUL (added here)."""
    data = raw + b"\0"
    return _pad4(struct.pack("<II", 30, len(data)) + data)


def vt_lpstr_utf16(text):
    """Code page 1200: the bytes are UTF-16LE, the count is in bytes, NUL included."""
    data = text.encode("utf-16-le") + b"\0\0"
    return _pad4(struct.pack("<II", 30, len(data)) + data)


def vt_lpwstr(text):
    units = text.encode("utf-16-le") + b"\0\0"
    return _pad4(struct.pack("<II", 31, len(units) // 2) + units)


def vt_filetime(ticks):
    return struct.pack("<IQ", 64, ticks)


def filetime(year, month, day, hour=0, minute=0, second=0):
    when = datetime(year, month, day, hour, minute, second, tzinfo=timezone.utc)
    epoch = datetime(1601, 1, 1, tzinfo=timezone.utc)
    return int((when - epoch).total_seconds()) * 10_000_000


def duration(seconds):
    return seconds * 10_000_000


def vt_clipboard(size):
    """A thumbnail-like blob (VT_CF): count, format tag -1, CF_METAFILEPICT, data."""
    data = struct.pack("<iI", -1, 3) + bytes(range(256)) * (size // 256)
    return _pad4(struct.pack("<II", 71, len(data)) + data)


def vt_vector_variant_heading_pairs():
    """HeadingPairs as Office writes it: a vector of variants (a string and a count)."""
    body = struct.pack("<I", 2) + vt_lpstr(b"Title") + vt_i4(1)
    return struct.pack("<I", 0x100C) + body


def vt_vector_lpstr(items):
    body = struct.pack("<I", len(items))
    for item in items:
        data = item + b"\0"
        body += _pad4(struct.pack("<I", len(data)) + data)
    return struct.pack("<I", 0x101E) + body


# ---- property sets -----------------------------------------------------------------

def section(properties):
    """properties: list of (id, encoded value) in the order the values are stored."""
    table_size = 8 + 8 * len(properties)
    entries = b""
    values = b""
    for pid, value in properties:
        entries += struct.pack("<II", pid, table_size + len(values))
        values += value
    body = entries + values
    return struct.pack("<II", 8 + len(body), len(properties)) + body


def property_set(sections):
    """sections: list of (format id, section bytes)."""
    header = struct.pack("<HHI16sI", 0xFFFE, 0, 0x00020006, b"\0" * 16, len(sections))
    offset = 28 + 20 * len(sections)
    listing = b""
    bodies = b""
    for fmtid, body in sections:
        listing += fmtid + struct.pack("<I", offset + len(bodies))
        bodies += body
    return header + listing + bodies


def comp_obj(user_type):
    header = struct.pack("<IIi", 0xFFFE0001, 0x00000A03, -1) + b"\0" * 16
    data = user_type + b"\0"
    # the user type, no clipboard format, no program id, then the Unicode marker
    return header + struct.pack("<I", len(data)) + data + struct.pack("<III", 0, 0, 0x71B239F4)


# ---- the container ------------------------------------------------------------------

def _entry(name, kind, start, size, left=NOSTREAM, right=NOSTREAM, child=NOSTREAM):
    encoded = name.encode("utf-16-le") + b"\0\0"
    assert len(encoded) <= 64
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4
            + b"\0" * 16 + struct.pack("<IQ", start, size))


def _sort_key(name):
    return (len(name), name.upper())


SEED_STREAMS = []  # (fixture name, stream name, bytes) of every file written


def compound_file(streams, sector_size=512):
    """streams: list of (name, bytes), all directly under the root storage."""
    SEED_STREAMS.extend(s for s in streams if s[0][0] in "\x01\x05")
    per_sector = sector_size // 4

    def sectors(n):
        return (n + sector_size - 1) // sector_size

    mini = bytearray()
    minifat = []
    placed = []  # [name, data, start or None, in mini stream]
    for name, data in streams:
        if len(data) < MINI_CUTOFF:
            count = (len(data) + MINI_SECTOR - 1) // MINI_SECTOR
            start = len(mini) // MINI_SECTOR if count else ENDOFCHAIN
            for i in range(count):
                minifat.append(start + i + 1 if i < count - 1 else ENDOFCHAIN)
            mini += data + b"\0" * (-len(data) % MINI_SECTOR)
            placed.append([name, data, start, True])
        else:
            placed.append([name, data, None, False])

    n_minifat = sectors(len(minifat) * 4)
    n_dir = sectors((1 + len(placed)) * 128)
    n_mini = sectors(len(mini))
    n_big = sum(sectors(len(p[1])) for p in placed if not p[3])
    n_fat = 1
    while n_fat * per_sector < n_minifat + n_dir + n_mini + n_big + n_fat:
        n_fat += 1
    assert n_fat <= 109
    fat = [FREESECT] * (n_fat * per_sector)
    next_sector = 0

    def chain(count):
        nonlocal next_sector
        if count == 0:
            return ENDOFCHAIN
        start = next_sector
        for i in range(count):
            fat[next_sector] = next_sector + 1 if i < count - 1 else ENDOFCHAIN
            next_sector += 1
        return start

    for _ in range(n_fat):
        fat[next_sector] = FATSECT
        next_sector += 1
    minifat_start = chain(n_minifat)
    dir_start = chain(n_dir)
    mini_start = chain(n_mini)
    for p in placed:
        if not p[3]:
            p[2] = chain(sectors(len(p[1])))

    # The children of the root as a balanced binary tree by the directory's name order.
    order = sorted(range(len(placed)), key=lambda i: _sort_key(placed[i][0]))
    links = {}

    def build(lo, hi):
        if lo >= hi:
            return NOSTREAM
        mid = (lo + hi) // 2
        index = order[mid] + 1
        links[index] = (build(lo, mid), build(mid + 1, hi))
        return index

    root_child = build(0, len(order))
    directory = _entry("Root Entry", 5, mini_start if mini else ENDOFCHAIN, len(mini),
                       child=root_child)
    for i, (name, data, start, _) in enumerate(placed, 1):
        left, right = links[i]
        directory += _entry(name, 2, start, len(data), left, right)
    unused = b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM) + b"\0" * 48
    while len(directory) % sector_size:
        directory += unused

    version = 4 if sector_size == 4096 else 3
    header = (bytes.fromhex("d0cf11e0a1b11ae1") + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, version, 0xFFFE, 12 if version == 4 else 9, 6)
              + b"\0" * 6
              + struct.pack("<IIIIIIIII", n_dir if version == 4 else 0, n_fat, dir_start, 0,
                            MINI_CUTOFF, minifat_start, n_minifat, ENDOFCHAIN, 0))
    difat = list(range(n_fat)) + [FREESECT] * (109 - n_fat)
    header += struct.pack("<109I", *difat)
    header = header.ljust(sector_size, b"\0")

    def padded(data):
        return bytes(data) + b"\0" * (-len(data) % sector_size)

    body = struct.pack("<%dI" % len(fat), *fat)
    body += padded(struct.pack("<%dI" % len(minifat), *minifat)) if minifat else b""
    body += directory
    body += padded(mini) if mini else b""
    for p in placed:
        if not p[3]:
            body += padded(p[1])
    assert len(body) == next_sector * sector_size
    return header + body


# ---- the fixtures -------------------------------------------------------------------

def word_stream():
    return b"\xEC\xA5" + b"\0" * 510  # only there so the file looks like a document


def counts_doc():
    """Code page 1252 with everything Office writes, links not dirty, Word 2000."""
    si = section([
        (1, vt_i2(1252)),
        (2, vt_lpstr("Quarterly Report – Q3".encode("cp1252"))),
        (3, vt_lpstr(b"Sales figures")),
        (4, vt_lpstr("Ana Müller".encode("cp1252"))),
        (5, vt_lpstr(b"sales; quarter")),
        (6, vt_lpstr(b"First line\r\nSecond line")),
        (7, vt_lpstr(b"Normal.dot")),
        (8, vt_lpstr(b"Ben Ito")),
        (9, vt_lpstr(b"7")),
        (10, vt_filetime(duration(3723))),
        (11, vt_filetime(0)),
        (12, vt_filetime(filetime(2003, 8, 29, 20, 28, 0))),
        (13, vt_filetime(filetime(2004, 1, 5, 9, 15, 30))),
        (14, vt_i4(3)),
        (15, vt_i4(1234)),
        (16, vt_i4(7036)),
        (18, vt_lpstr(b"Microsoft Word 9.0")),
        (19, vt_i4(0)),
    ])
    dsi = section([
        (1, vt_i2(1252)),
        (5, vt_i4(120)),
        (6, vt_i4(31)),
        (12, vt_vector_variant_heading_pairs()),
        (13, vt_vector_lpstr([b"Quarterly Report"])),
        (15, vt_lpstr(b"Fenwick & Co")),
        (16, vt_bool(False)),
        (23, vt_i4((9 << 16) | 2720)),
    ])
    user = section([(1, vt_i2(1252)), (2, vt_lpstr(b"not read"))])
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
        ("\x05DocumentSummaryInformation",
         property_set([(DOC_SUMMARY, dsi), (USER_DEFINED, user)])),
        ("\x01CompObj", comp_obj(b"Microsoft Word Document")),
    ])


def links_dirty_xls():
    """Links dirty, a revision stored as an integer, a creation date at midnight."""
    si = section([
        (1, vt_i2(1252)),
        (2, vt_lpstr(b"Budget 2005")),
        (4, vt_lpstr(b"Carla Diaz")),
        (9, vt_i4(12)),
        (11, vt_filetime(filetime(2005, 3, 1, 14, 5, 9))),
        (12, vt_filetime(filetime(2005, 2, 28))),
        (13, vt_filetime(filetime(2005, 3, 1, 8, 0, 1))),
        (18, vt_lpstr(b"Microsoft Excel")),
    ])
    dsi = section([
        (1, vt_i2(1252)),
        (15, vt_lpstr(b"Diaz Ltd.")),
        (16, vt_bool(True)),
        (23, vt_i4((11 << 16) | 6568)),
    ])
    return compound_file([
        ("Workbook", b"\x09\x08" + b"\0" * 14),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
        ("\x05DocumentSummaryInformation", property_set([(DOC_SUMMARY, dsi)])),
        ("\x01CompObj", comp_obj(b"Microsoft Excel Worksheet")),
    ])


def utf16_doc():
    """Code page 1200: VT_LPSTR strings in UTF-16LE, counted in bytes."""
    si = section([
        (1, vt_i2(1200)),
        (2, vt_lpstr_utf16("Überblick – Ωmega 😀")),
        (4, vt_lpstr_utf16("Zoë Ægir")),
        (14, vt_i4(1)),
    ])
    dsi = section([(1, vt_i2(1200)), (15, vt_lpstr_utf16("Société Générale"))])
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
        ("\x05DocumentSummaryInformation", property_set([(DOC_SUMMARY, dsi)])),
    ])


def cp932_doc():
    """Code page 932 (Shift-JIS), with one invalid sequence in the subject."""
    si = section([
        (1, vt_i2(932)),
        (2, vt_lpstr("報告書".encode("cp932"))),
        (3, vt_lpstr(b"ab\x81\x20cd")),
        (4, vt_lpstr("山田太郎".encode("cp932"))),
        (18, vt_lpstr("一太郎".encode("cp932"))),
    ])
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
    ])


def utf8_doc():
    """Code page 65001, stored as the 2-byte integer -535; an invalid byte in the title;
    keywords as a wide string."""
    si = section([
        (1, vt_i2(-535)),
        (2, vt_lpstr(b"Caf\xc3\xa9 \xff menu")),
        (4, vt_lpstr("Łukasz Żak".encode("utf-8"))),
        (5, vt_lpwstr("ключ")),
    ])
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
    ])


def big_sectors_doc():
    """4096-byte sectors; a 70 KB thumbnail stored before the other values, so that they
    lie past the first 64 KB of the stream."""
    si = section([
        (17, vt_clipboard(70 * 1024)),
        (1, vt_i2(1252)),
        (2, vt_lpstr(b"Big sectors")),
        (4, vt_lpstr(b"Dana Ek")),
        (14, vt_i4(42)),
        (13, vt_filetime(filetime(2010, 6, 15, 23, 59, 59))),
    ])
    dsi = section([(1, vt_i2(1252)), (5, vt_i4(7)), (6, vt_i4(2))])
    return compound_file([
        ("PowerPoint Document", b"\0" * 64),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
        ("\x05DocumentSummaryInformation", property_set([(DOC_SUMMARY, dsi)])),
        ("\x01CompObj", comp_obj(b"Microsoft PowerPoint Presentation")),
    ], sector_size=4096)


def no_doc_summary_doc():
    si = section([(1, vt_i2(1252)), (2, vt_lpstr(b"Only summary")), (15, vt_i4(99))])
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, si)])),
    ])


def no_properties_doc():
    """A compound file without either property stream (like an Outlook message)."""
    return compound_file([("__substg1.0_0037001F", "Subject".encode("utf-16-le"))])


def damaged_properties_doc():
    """Good subject; title offset past the section, author length past it, keywords of
    an unknown type, page count cut short: only the subject and the word count read."""
    si = bytearray(section([
        (1, vt_i2(1252)),
        (3, vt_lpstr(b"Still readable")),
        (2, vt_lpstr(b"lost")),
        (4, vt_lpstr(b"lost too")),
        (5, struct.pack("<II", 0x7777, 0)),
        (15, vt_i4(5)),
        (14, vt_i4(3)),
    ]))
    # entry 2 (title): offset far past the end
    struct.pack_into("<I", si, 8 + 2 * 8 + 4, 0x7FFFFFF0)
    # the author's byte count: far past the end of the section
    author = struct.unpack_from("<I", si, 8 + 3 * 8 + 4)[0]
    struct.pack_into("<I", si, author + 4, 0xFFFFFFF0)
    # the page count is the last value: shrink the section so it is cut in half
    struct.pack_into("<I", si, 0, len(si) - 6)
    return compound_file([
        ("WordDocument", word_stream()),
        ("\x05SummaryInformation", property_set([(SUMMARY, bytes(si))])),
    ])


def bad_sector_doc():
    """counts.doc whose summary stream starts at a sector that does not exist: libgsf
    warns and gives no stream; the other two streams still read."""
    data = bytearray(counts_doc())
    entry = data.find("\x05SummaryInformation".encode("utf-16-le"))
    struct.pack_into("<I", data, entry + 116, 0x00FFFFF0)
    return bytes(data)


FIXTURES = {
    "counts.doc": counts_doc,
    "links-dirty.xls": links_dirty_xls,
    "cp1200.doc": utf16_doc,
    "cp932.doc": cp932_doc,
    "cp65001.doc": utf8_doc,
    "big-sectors.ppt": big_sectors_doc,
    "no-docsummary.doc": no_doc_summary_doc,
    "no-properties.doc": no_properties_doc,
    "damaged-properties.doc": damaged_properties_doc,
    "bad-sector.doc": bad_sector_doc,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    seeds = sys.argv[2] if len(sys.argv) > 2 else None
    for name, make in FIXTURES.items():
        del SEED_STREAMS[:]
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
        for stream, data in SEED_STREAMS if seeds else ():
            seed = "%s-%s" % (os.path.splitext(name)[0], stream[1:])
            with open(os.path.join(seeds, seed), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
