#!/usr/bin/env python3
"""Writes the hand-made PDF fixtures into the folder given (see make-pdfs.sh).

Each file is small and written byte for byte here, so that the tests can expect exactly
what is written below. Strings are PDF literals as they appear in the file."""
import sys
import zlib
from pathlib import Path

HEADER = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"

CATALOG = b"<< /Type /Catalog /Pages 2 0 R >>"
PAGES = b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
PAGE = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"


def body(objects, start=0, prefix=HEADER):
    """The bytes of prefix and the numbered objects, and each object's offset."""
    out = bytearray(prefix)
    offsets = {}
    for number, data in objects.items():
        offsets[number] = start + len(out)
        out += b"%d 0 obj\n" % number + data + b"\nendobj\n"
    return out, offsets


def xref_section(offsets):
    """A classic cross-reference table with one subsection per run of numbers."""
    out = bytearray(b"xref\n")
    numbers = sorted(offsets)
    runs = []
    for n in numbers:
        if runs and runs[-1][-1] == n - 1:
            runs[-1].append(n)
        else:
            runs.append([n])
    for run in runs:
        first = run[0]
        if first == 1:  # the free head, object 0
            out += b"0 %d\n0000000000 65535 f \n" % (len(run) + 1)
        else:
            out += b"%d %d\n" % (first, len(run))
        for n in run:
            out += b"%010d 00000 n \n" % offsets[n]
    return out


def pdf(objects, trailer, startxref=None):
    out, offsets = body(objects)
    xref_at = len(out)
    out += xref_section(offsets)
    out += b"trailer\n<< /Size %d %s >>\nstartxref\n%d\n%%%%EOF\n" % (
        max(objects) + 1, trailer, xref_at if startxref is None else startxref)
    return bytes(out)


def stream(data, extra=b""):
    return b"<< /Length %d %s>>\nstream\n" % (len(data), extra) + data + b"\nendstream"


def basic(info, trailer=b"/Root 1 0 R /Info 4 0 R", pages=PAGES, catalog=CATALOG, more=None):
    objects = {1: catalog, 2: pages, 3: PAGE}
    if info is not None:
        objects[4] = info
    objects.update(more or {})
    return pdf(objects, trailer)


# Strings in every encoding the Info dictionary meets: 8-bit PDFDocEncoding (\351 é,
# \223 fi and \224 fl ligatures, \215 \216 curly double quotes, \204 em dash), UTF-16BE with
# its byte order mark (a character outside the BMP as a surrogate pair), escapes and a
# split line; entries that are not strings; LibreOffice's "Z'" date and a +01'00' one.
ZOE = "Zoë 😀".encode("utf-16-be")
INFO = (b"<< /Title (Caf\\351 \\223x\\224)"
        b" /Subject (\\215quoted\\216 \\204 and \\(parens\\) \\\nsplit)"
        b" /Author <FEFF" + ZOE.hex().upper().encode() + b">"
        b" /Keywords 42 /Producer /NotAString /Creator (Writer)"
        b" /CreationDate (D:20261213170143Z')"
        b" /ModDate (D:20030829222800+01'00') >>")


def xmp(description):
    return ("<?xpacket begin=\"\ufeff\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            + description +
            "\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>").encode("utf-8")


# Prefixes other than the usual ones (the namespaces decide), values as elements and as
# attributes, split over two descriptions; a title whose x-default is not the first
# item; a decoy with the right local name in another namespace comes first.
XMP_FULL = xmp(
    "<rdf:Description rdf:about=\"\" xmlns:d=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:other=\"http://example.com/other/\">\n"
    " <other:title>Decoy</other:title>\n"
    " <d:title><rdf:Alt><rdf:li xml:lang=\"de\">Titel</rdf:li>"
    "<rdf:li xml:lang=\"x-default\">XMP title</rdf:li></rdf:Alt></d:title>\n"
    " <d:description><rdf:Alt><rdf:li xml:lang=\"en\">XMP subject</rdf:li></rdf:Alt></d:description>\n"
    " <d:creator><rdf:Seq><rdf:li>Ana Müller</rdf:li><rdf:li>Ben Ito</rdf:li></rdf:Seq></d:creator>\n"
    "</rdf:Description>\n"
    "<rdf:Description rdf:about=\"\" xmlns:p=\"http://ns.adobe.com/pdf/1.3/\""
    " xmlns:m=\"http://ns.adobe.com/xap/1.0/\""
    " p:Producer=\"XMP producer\" m:CreateDate=\"2003-08-29T20:28:00\">\n"
    " <p:Keywords>alpha, beta</p:Keywords>\n"
    " <m:ModifyDate>2004-01-05T09:15:30+01:00</m:ModifyDate>\n"
    " <m:CreatorTool>XMP tool</m:CreatorTool>\n"
    "</rdf:Description>")


def metadata_catalog(number):
    return b"<< /Type /Catalog /Pages 2 0 R /Metadata %d 0 R >>" % number


def incremental(base, info_number, new_info, new_number):
    """base with an appended update that brings a new Info dictionary."""
    previous = int(base.rsplit(b"startxref\n", 1)[1].split(b"\n", 1)[0])
    update, offsets = body({new_number: new_info}, start=len(base), prefix=b"")
    xref_at = len(base) + len(update)
    update += xref_section(offsets)
    update += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (
        new_number + 1, new_number, previous, xref_at)
    return base + bytes(update)


def object_stream_file(info, blanks):
    """Catalog and pages as usual; the Info dictionary in a deflated object stream that
    goes on with blanks, found through a cross-reference stream."""
    import struct
    head = b"4 0 "
    packer = zlib.compressobj(9)
    data = packer.compress(head + info)
    for _ in range(blanks >> 20):
        data += packer.compress(b" " * (1 << 20))
    data += packer.flush()
    objects = {1: CATALOG, 2: PAGES, 3: PAGE,
               5: b"<< /Type /ObjStm /N 1 /First %d /Length %d /Filter /FlateDecode >>\nstream\n"
                  % (len(head), len(data)) + data + b"\nendstream"}
    out, offsets = body(objects)
    xref_at = len(out)
    rows = b"\x00" + struct.pack(">I", 0) + b"\xff\xff"
    for n in (1, 2, 3):
        rows += b"\x01" + struct.pack(">I", offsets[n]) + b"\x00\x00"
    rows += b"\x02" + struct.pack(">I", 5) + b"\x00\x00"
    rows += b"\x01" + struct.pack(">I", offsets[5]) + b"\x00\x00"
    rows += b"\x01" + struct.pack(">I", xref_at) + b"\x00\x00"
    out += (b"6 0 obj\n<< /Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Info 4 0 R /Length %d >>\n"
            b"stream\n" % len(rows) + rows + b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n" % xref_at)
    return bytes(out)


def main(folder):
    out = Path(folder)
    files = {}
    files["info.pdf"] = basic(INFO)

    # The first revision's Info names an author; the update's replaces it without one,
    # brings a date without a zone and a second page count.
    first = basic(b"<< /Title (First revision) /Author (Old author) >>")
    files["incremental.pdf"] = incremental(
        first, 4, b"<< /Title (Second revision) /CreationDate (D:20040105091530) >>", 5)

    files["xmp-only.pdf"] = basic(
        None, trailer=b"/Root 1 0 R", catalog=metadata_catalog(5),
        more={5: stream(XMP_FULL, b"/Type /Metadata /Subtype /XML ")})

    # Info gives the title and an empty subject (both kept); XMP, deflated, the rest.
    files["xmp-fallback.pdf"] = basic(
        b"<< /Title (Info title) /Subject () >>", catalog=metadata_catalog(5),
        more={5: stream(zlib.compress(XMP_FULL), b"/Type /Metadata /Subtype /XML /Filter /FlateDecode ")})

    # A small deflated stream that inflates to more than a MiB of packet: not read.
    padded = xmp("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                 "<dc:title>Too long</dc:title>" + " " * (1 << 20) + "</rdf:Description>")
    files["xmp-inflates-too-far.pdf"] = basic(
        None, trailer=b"/Root 1 0 R", catalog=metadata_catalog(5),
        more={5: stream(zlib.compress(padded, 9), b"/Type /Metadata /Subtype /XML /Filter /FlateDecode ")})

    files["count-lie.pdf"] = basic(
        b"<< /Title (Count lie) >>", pages=b"<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>")

    # The cross-reference table's /Prev names the table itself.
    loop = basic(b"<< /Title (Prev loop) >>")
    xref_at = int(loop.rsplit(b"startxref\n", 1)[1].split(b"\n", 1)[0])
    files["prev-loop.pdf"] = loop.replace(b"/Info 4 0 R >>", b"/Info 4 0 R /Prev %d >>" % xref_at)

    good = basic(b"<< /Title (Broken startxref) >>")
    files["broken-startxref.pdf"] = good.replace(b"startxref\n", b"startxref\n9")

    # 33 MB of object stream from 33 KB: refused before qpdf inflates it whole.
    files["object-stream-inflates-too-far.pdf"] = object_stream_file(b"<< /Title (Too far) >>", 33 << 20)

    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])
