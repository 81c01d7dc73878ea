"""Writes the PNG sources of the HEIF/AVIF fixtures, and patches finished files into the
hostile and rotated cases. Standard library only."""
import struct
import sys
import zlib


def png(path, width, height, colour_type, depth):
    channels = {0: 1, 2: 3}[colour_type]
    step = depth // 8
    rows = b""
    for y in range(height):
        row = b"\0"
        for x in range(width):
            for c in range(channels):
                value = (x * 7 + y * 13 + c * 50) % 256
                row += bytes([value]) * step
        rows += row
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
                           + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def boxes(data, start, end):
    """(type, start, header size, end) of the boxes in data[start:end]."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, at, 8, at + size
        at += size


def child(data, parent, kind, skip=0):
    _, start, header, end = parent
    for box in boxes(data, start + header + skip, end):
        if box[0] == kind:
            return box
    raise SystemExit("no %s box" % kind)


def meta_of(data):
    for box in boxes(data, 0, len(data)):
        if box[0] == b"meta":
            return box
    raise SystemExit("no meta box")


def set_ispe(path, out, width, height):
    data = bytearray(open(path, "rb").read())
    ipco = child(data, child(data, meta_of(data), b"iprp", 4), b"ipco")
    # Every ispe: the grid's and its tiles' alike.
    for box in boxes(data, ipco[1] + 8, ipco[3]):
        if box[0] == b"ispe":
            struct.pack_into(">II", data, box[1] + 12, width, height)
    open(out, "wb").write(data)


def add_irot(path, out, quarter_turns):
    """Adds an irot property to the primary item: the boxes around it grow, and the item
    locations after them move by as much."""
    data = bytearray(open(path, "rb").read())
    meta = meta_of(data)
    iprp = child(data, meta, b"iprp", 4)
    ipco = child(data, iprp, b"ipco")
    ipma = child(data, iprp, b"ipma")
    index = sum(1 for _ in boxes(data, ipco[1] + 8, ipco[3])) + 1
    version_flags = struct.unpack(">I", data[ipma[1] + 8:ipma[1] + 12])[0]
    if version_flags & 1 or version_flags >> 24:
        raise SystemExit("ipma layout not handled")
    # ipma v0, 7-bit indexes: entry count, then per item: id (2), count (1), indexes.
    pitm = child(data, meta, b"pitm", 4)
    primary = struct.unpack(">H", data[pitm[1] + 12:pitm[1] + 14])[0]
    at = ipma[1] + 16
    while True:
        item_id, count = struct.unpack(">HB", data[at:at + 3])
        if item_id == primary:
            break
        at += 3 + count
    insert_at = at + 3 + count
    if ipma[1] < ipco[1]:
        raise SystemExit("ipma before ipco not handled")
    irot = struct.pack(">I4sB", 9, b"irot", quarter_turns & 3)
    growth = 1 + len(irot)
    # Back to front, so that the offsets read above stay right.
    data[at + 2] = count + 1
    data[insert_at:insert_at] = bytes([0x80 | index])
    struct.pack_into(">I", data, ipma[1], ipma[3] - ipma[1] + 1)
    data[ipco[3]:ipco[3]] = irot
    struct.pack_into(">I", data, ipco[1], ipco[3] - ipco[1] + len(irot))
    for box in (iprp, meta):
        struct.pack_into(">I", data, box[1], box[3] - box[1] + growth)
    shift_iloc(data, child(data, meta_of(data), b"iloc", 4), growth)
    open(out, "wb").write(data)


def shift_iloc(data, iloc, delta):
    at = iloc[1] + 8
    version = data[at]
    at += 4
    sizes = struct.unpack(">H", data[at:at + 2])[0]
    offset_size, length_size, base_size = sizes >> 12, (sizes >> 8) & 15, (sizes >> 4) & 15
    index_size = sizes & 15 if version in (1, 2) else 0
    at += 2
    fmt = {0: None, 4: ">I", 8: ">Q"}
    if version < 2:
        count = struct.unpack(">H", data[at:at + 2])[0]; at += 2
    else:
        count = struct.unpack(">I", data[at:at + 4])[0]; at += 4
    for _ in range(count):
        at += 2 if version < 2 else 4
        method = 0
        if version in (1, 2):
            method = struct.unpack(">H", data[at:at + 2])[0] & 15
            at += 2
        at += 2   # data reference index
        base = at
        at += base_size
        extents = struct.unpack(">H", data[at:at + 2])[0]; at += 2
        for _ in range(extents):
            at += index_size
            if method == 0:
                if base_size:
                    pass
                elif offset_size:
                    value = struct.unpack(fmt[offset_size], data[at:at + offset_size])[0]
                    struct.pack_into(fmt[offset_size], data, at, value + delta)
            at += offset_size + length_size
        if method == 0 and base_size:
            value = struct.unpack(fmt[base_size], data[base:base + base_size])[0]
            struct.pack_into(fmt[base_size], data, base, value + delta)


def drop_pixi(path, out):
    """Renames every pixi property to free (same size, so nothing moves): a reader that
    wants the channel count must then look at the codec configuration."""
    data = bytearray(open(path, "rb").read())
    ipco = child(data, child(data, meta_of(data), b"iprp", 4), b"ipco")
    for kind, start, _, _ in list(boxes(data, ipco[1] + 8, ipco[3])):
        if kind == b"pixi":
            data[start + 4:start + 8] = b"free"
    open(out, "wb").write(data)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "png":
        png(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
    elif command == "ispe":
        set_ispe(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    elif command == "nopixi":
        drop_pixi(sys.argv[2], sys.argv[3])
    elif command == "irot":
        add_irot(sys.argv[2], sys.argv[3], int(sys.argv[4]))
