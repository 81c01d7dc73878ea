#!/usr/bin/env python3
"""Writes the ZIP fixtures of ZipArchive: normal packages (OOXML-like with deflated and stored
members, OpenDocument-like with its stored mimetype first, one with data descriptors, one
with every ZIP64 record forced) and hostile ones (upper-case part names, a directory shifted
by junk in front, the first half of a package, an end record pointing outside the file, an
encrypted member, an unknown method, duplicate names, a wrong CRC, and two bombs: one
declaring 2 GiB, one declaring 911 bytes, both inflating to 2 GiB from about 2 MB).

A small writer of our own (struct, zlib, bz2) so that every field can be set as the case
needs; the normal ones are checked with Python's zipfile. Deterministic: the same bytes on
every run. The tests read the outputs and never run this script.

Usage: make_zips.py [<output folder>]   (default: the folder of this script; standard
library only; the bombs take a few seconds to deflate)
"""
import bz2
import os
import struct
import sys
import zipfile
import zlib

# 2024-05-06 07:08:10 in DOS time and date.
DOS_TIME = (7 << 11) | (8 << 5) | (10 // 2)
DOS_DATE = ((2024 - 1980) << 9) | (5 << 5) | 6

CONTENT_TYPES = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                 b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 b'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                 b'<Default Extension="xml" ContentType="application/xml"/>'
                 b'<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
                 b'<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
                 b'</Types>')
RELS = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        b'<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
        b'<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
        b'<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>'
        b'</Relationships>')


def core_xml(title):
    return (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            b'<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"'
            b' xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/"'
            b' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            b'<dc:title>' + title + b'</dc:title><dc:creator>Quillfen fixtures</dc:creator>'
            b'<dcterms:created xsi:type="dcterms:W3CDTF">2024-05-06T07:08:10Z</dcterms:created>'
            b'</cp:coreProperties>')


APP_XML = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           b'<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
           b'<Application>Quillfen fixtures</Application><Pages>1</Pages><Words>2</Words>'
           b'<Company>Quillfen</Company></Properties>')
DOCUMENT_XML = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                b'<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                b'<w:body><w:p><w:r><w:t>Hello package</w:t></w:r></w:p></w:body></w:document>')
# A stored member, as packages keep pictures: bytes that do not shrink.
STORED = bytes((i * 37 + 11) % 251 for i in range(300))

ODF_MIMETYPE = b'application/vnd.oasis.opendocument.text'
ODF_META = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
            b'<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
            b' xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3">'
            b'<office:meta><dc:title>OpenDocument package</dc:title></office:meta></office:document-meta>')
ODF_CONTENT = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
               b'<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
               b' office:version="1.3"><office:body><office:text/></office:body></office:document-content>')
ODF_MANIFEST = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
                b'<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"'
                b' manifest:version="1.3"><manifest:file-entry manifest:full-path="/"'
                b' manifest:media-type="application/vnd.oasis.opendocument.text"/></manifest:manifest>')

BOMB_SIZE = 2 << 30   # 2 GiB of zeros


def raw_deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return c.compress(data) + c.flush()


class Entry:
    """One member. method: 0 stored, 8 deflated, other numbers stored as given (payload is
    then the bytes written). declared, crc: the directory's values when they should lie."""

    def __init__(self, name, data=b'', method=8, flags=0, crc=None, declared=None, payload=None):
        self.name = name
        self.data = data
        self.method = method
        self.flags = flags
        self.crc = zlib.crc32(data) if crc is None else crc
        self.size = len(data) if declared is None else declared
        if payload is None:
            payload = raw_deflate(data) if method == 8 else data
        self.payload = payload


def package(entries, comment=b'', zip64=False, descriptors=False):
    """The bytes of a ZIP file holding entries, in order."""
    out = bytearray()
    directory = bytearray()
    for e in entries:
        offset = len(out)
        flags = e.flags | (0x08 if descriptors else 0)
        version = 45 if zip64 else 20
        if zip64:
            local_extra = struct.pack('<HHQQ', 1, 16, e.size, len(e.payload))
            sizes = (e.crc, 0xFFFFFFFF, 0xFFFFFFFF)
        else:
            local_extra = b''
            sizes = (e.crc, len(e.payload), e.size)
        if descriptors:
            sizes = (0, 0xFFFFFFFF, 0xFFFFFFFF) if zip64 else (0, 0, 0)
        out += struct.pack('<IHHHHHIIIHH', 0x04034B50, version, flags, e.method, DOS_TIME, DOS_DATE,
                           *sizes, len(e.name), len(local_extra))
        out += e.name + local_extra + e.payload
        if descriptors:
            if zip64:
                out += struct.pack('<IIQQ', 0x08074B50, e.crc, len(e.payload), e.size)
            else:
                out += struct.pack('<IIII', 0x08074B50, e.crc, len(e.payload), e.size)
        if zip64:
            extra = struct.pack('<HHQQQ', 1, 24, e.size, len(e.payload), offset)
            fields = (e.crc, 0xFFFFFFFF, 0xFFFFFFFF)
            local_offset = 0xFFFFFFFF
        else:
            extra = b''
            fields = (e.crc, len(e.payload), e.size)
            local_offset = offset
        directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 0x031E, version, flags, e.method,
                                 DOS_TIME, DOS_DATE, *fields, len(e.name), len(extra), 0, 0, 0,
                                 0o100644 << 16, local_offset)
        directory += e.name + extra
    directory_at = len(out)
    out += directory
    if zip64:
        zip64_at = len(out)
        out += struct.pack('<IQHHIIQQQQ', 0x06064B50, 44, 0x031E, 45, 0, 0, len(entries), len(entries),
                           len(directory), directory_at)
        out += struct.pack('<IIQI', 0x07064B50, 0, zip64_at, 1)
        out += struct.pack('<IHHHHIIH', 0x06054B50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(comment))
    else:
        out += struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries), len(directory),
                           directory_at, len(comment))
    out += comment
    return bytes(out)


def normal_entries(title=b'Normal package'):
    return [Entry(b'[Content_Types].xml', CONTENT_TYPES),
            Entry(b'_rels/.rels', RELS),
            Entry(b'docProps/core.xml', core_xml(title)),
            Entry(b'docProps/app.xml', APP_XML),
            Entry(b'word/document.xml', DOCUMENT_XML),
            Entry(b'word/media/image1.bin', STORED, method=0)]


def with_end_record(data, **fields):
    """data with fields of its (classic, comment-less) end record replaced."""
    at = len(data) - 22
    names = ('signature', 'disk', 'directory_disk', 'entries_here', 'entries', 'directory_size',
             'directory_offset', 'comment_length')
    values = dict(zip(names, struct.unpack('<IHHHHIIH', data[at:])))
    values.update(fields)
    return data[:at] + struct.pack('<IHHHHIIH', *(values[n] for n in names))


def bomb_stream():
    """A raw deflate stream of BOMB_SIZE zeros, and its CRC."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    chunk = bytes(1 << 20)
    parts = []
    crc = 0
    for _ in range(BOMB_SIZE // len(chunk)):
        parts.append(c.compress(chunk))
        crc = zlib.crc32(chunk, crc)
    parts.append(c.flush())
    return b''.join(parts), crc


def check_with_zipfile(data, name):
    import io
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        bad = z.testzip()
        if bad is not None:
            sys.exit(f'{name}: zipfile finds {bad} damaged')


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {}

    normal = package(normal_entries())
    files['normal.zip'] = normal
    files['opendocument.zip'] = package([
        Entry(b'mimetype', ODF_MIMETYPE, method=0),
        Entry(b'content.xml', ODF_CONTENT),
        Entry(b'meta.xml', ODF_META),
        Entry(b'META-INF/manifest.xml', ODF_MANIFEST)])
    files['data-descriptors.zip'] = package(normal_entries(b'Data descriptors'), descriptors=True)
    files['zip64.zip'] = package(normal_entries(b'ZIP64 package'), zip64=True)
    for name in ('normal.zip', 'opendocument.zip', 'data-descriptors.zip', 'zip64.zip'):
        check_with_zipfile(files[name], name)

    files['upper-case.zip'] = package([
        Entry(b'[CONTENT_TYPES].XML', CONTENT_TYPES),
        Entry(b'DOCPROPS/CORE.XML', core_xml(b'Upper-case names')),
        Entry(b'DocProps/App.Xml', APP_XML)])
    # Junk in front, offsets left as they were: every offset misses by 512 bytes.
    files['shifted-directory.zip'] = bytes(range(256)) * 2 + normal
    files['truncated.zip'] = normal[:len(normal) // 2]
    # The end record points past the end of the file.
    files['bad-end-record.zip'] = with_end_record(normal, directory_offset=len(normal) + 1000)
    files['encrypted.zip'] = package([
        Entry(b'docProps/core.xml', payload=bytes(range(12)) + b'ciphertext' * 8, method=0, flags=1,
              crc=0x12345678, declared=92),
        Entry(b'docProps/app.xml', APP_XML)])
    files['unknown-method.zip'] = package([
        Entry(b'docProps/core.xml', core_xml(b'Bzip2'), method=12, payload=bz2.compress(core_xml(b'Bzip2'))),
        Entry(b'docProps/app.xml', APP_XML)])
    files['duplicate-names.zip'] = package([
        Entry(b'docProps/core.xml', core_xml(b'First')),
        Entry(b'DOCPROPS/CORE.XML', core_xml(b'Second')),
        Entry(b'docProps/core.xml', core_xml(b'Third'))])
    core = core_xml(b'Wrong CRC')
    files['crc-wrong.zip'] = package([
        Entry(b'docProps/core.xml', core, crc=zlib.crc32(core) ^ 0x00010000),
        Entry(b'docProps/app.xml', APP_XML)])

    stream, crc = bomb_stream()
    files['bomb-declares-2gib.zip'] = package([
        Entry(b'docProps/app.xml', APP_XML),
        Entry(b'docProps/core.xml', crc=crc, declared=BOMB_SIZE, payload=stream)])
    files['bomb-declares-911.zip'] = package([
        Entry(b'docProps/app.xml', APP_XML),
        Entry(b'docProps/core.xml', crc=zlib.crc32(bytes(911)), declared=911, payload=stream)])

    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
        print(f'{name}: {len(data)} bytes')


if __name__ == '__main__':
    main()
