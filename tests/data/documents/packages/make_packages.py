#!/usr/bin/env python3
"""Writes the OOXML and OpenDocument fixtures that LibreOffice does not write: a package
as Word writes it, Strict OOXML, upper-case part names, property parts found only through
the package relationships, a core.xml with a DOCTYPE, counts that are not numbers, dates
with and without a zone, an ODF meta.xml with fractions and a date alone, an encrypted ODF
package and an encrypted .docx (a compound file, not a ZIP).

Usage: make_packages.py <output folder>   (standard library only)
"""
import os
import random
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import make_compound  # noqa: E402  (the compound-file writer of the .doc fixtures)

STAMP = (2026, 1, 1, 0, 0, 0)  # fixed member times, so that a re-run gives the same bytes

CORE_NS = ('xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
           'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
           'xmlns:dcmitype="http://purl.org/dc/dcmitype/" '
           'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"')
APP_NS = ('xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
          'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"')
REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
CORE_REL = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"
APP_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"
DOC_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

WORD_BODY = (XML_DECL + '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/'
             '2006/main"><w:body><w:p><w:r><w:t>Text.</w:t></w:r></w:p></w:body></w:document>')
WORD_MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"


def write_zip(path, members):
    """members: list of (name, text or bytes, stored?) in the order they are written."""
    with zipfile.ZipFile(path, "w") as z:
        for name, data, stored in members:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode("utf-8") if isinstance(data, str) else data)


def content_types(overrides):
    """overrides: list of (part name, content type)."""
    items = "".join('<Override PartName="%s" ContentType="%s"/>' % o for o in overrides)
    return (XML_DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
            'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            + items + '</Types>')


def relationships(targets):
    """targets: list of (type, target)."""
    items = "".join('<Relationship Id="rId%d" Type="%s" Target="%s"/>' % (i, t, target)
                    for i, (t, target) in enumerate(targets, 1))
    return XML_DECL + '<Relationships xmlns="%s">%s</Relationships>' % (REL_NS, items)


def core_xml(body, doctype=""):
    return XML_DECL + doctype + "<cp:coreProperties %s>%s</cp:coreProperties>" % (CORE_NS, body)


def app_xml(body):
    return XML_DECL + "<Properties %s>%s</Properties>" % (APP_NS, body)


def word_package(path, core, app, core_part="docProps/core.xml", app_part="docProps/app.xml",
                 rel_targets=None):
    """A .docx with one paragraph; rel_targets overrides the targets named in _rels/.rels."""
    core_target, app_target = rel_targets or (core_part, app_part)
    write_zip(path, [
        ("[Content_Types].xml", content_types([
            ("/word/document.xml", WORD_MAIN),
            ("/" + core_part, "application/vnd.openxmlformats-package.core-properties+xml"),
            ("/" + app_part,
             "application/vnd.openxmlformats-officedocument.extended-properties+xml")]), False),
        ("_rels/.rels", relationships([(DOC_REL, "word/document.xml"), (CORE_REL, core_target),
                                       (APP_REL, app_target)]), False),
        ("word/document.xml", WORD_BODY, False),
        (core_part, core, False),
        (app_part, app, False),
    ])


# ---- OOXML --------------------------------------------------------------------------

def word_docx(path):
    """Everything Word 2016 writes, in its order, with the vectors a reader must skip."""
    core = core_xml(
        "<dc:title>Quarterly Report – Q3</dc:title><dc:subject>Sales figures</dc:subject>"
        "<dc:creator>Ana Müller</dc:creator><cp:keywords>sales; quarter</cp:keywords>"
        "<dc:description>First line\nSecond line</dc:description>"
        "<cp:lastModifiedBy>Ben Ito</cp:lastModifiedBy><cp:revision>12</cp:revision>"
        "<cp:lastPrinted>2025-11-30T23:59:59Z</cp:lastPrinted>"
        '<dcterms:created xsi:type="dcterms:W3CDTF">2025-01-10T08:00:00Z</dcterms:created>'
        '<dcterms:modified xsi:type="dcterms:W3CDTF">2025-08-01T12:34:56Z</dcterms:modified>')
    app = app_xml(
        "<Template>Normal.dotm</Template><TotalTime>95</TotalTime><Pages>3</Pages>"
        "<Words>1234</Words><Characters>7036</Characters>"
        "<Application>Microsoft Office Word</Application><DocSecurity>0</DocSecurity>"
        "<Lines>58</Lines><Paragraphs>16</Paragraphs><ScaleCrop>false</ScaleCrop>"
        '<HeadingPairs><vt:vector size="2" baseType="variant"><vt:variant><vt:lpstr>Title'
        "</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector>"
        '</HeadingPairs><TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>'
        "Quarterly Report</vt:lpstr></vt:vector></TitlesOfParts>"
        "<Company>Fenwick &amp; Co</Company><LinksUpToDate>false</LinksUpToDate>"
        "<CharactersWithSpaces>8254</CharactersWithSpaces><SharedDoc>false</SharedDoc>"
        "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0000</AppVersion>")
    word_package(path, core, app)


def dates_docx(path):
    """An offset zone, fractions of a second, a time without zone, an empty Company, links
    flag true."""
    core = core_xml(
        "<dc:title>Dates and zones</dc:title>"
        "<cp:lastPrinted>2026-01-02T03:04:05</cp:lastPrinted>"
        '<dcterms:created xsi:type="dcterms:W3CDTF">2026-03-10T12:00:00+02:00</dcterms:created>'
        '<dcterms:modified xsi:type="dcterms:W3CDTF">2026-07-20T16:45:30.123Z</dcterms:modified>')
    app = app_xml("<Application>Microsoft Office Word</Application><Company></Company>"
                  "<LinksUpToDate>true</LinksUpToDate><AppVersion>16.0000</AppVersion>")
    word_package(path, core, app)


def bad_counts_docx(path):
    """Counts that are not numbers or do not fit 32 bits; one negative, one at the limit."""
    core = core_xml("<dc:title>Counts that are not numbers</dc:title>")
    app = app_xml(
        "<TotalTime>1e3</TotalTime><Pages>abc</Pages><Words>4294967296</Words>"
        "<Characters>-3</Characters><Lines>2147483647</Lines><Paragraphs>12abc</Paragraphs>"
        "<Application>Microsoft Office Word</Application>")
    word_package(path, core, app)


def upper_case_docx(path):
    """Part names are case-insensitive in a package."""
    core = core_xml("<dc:title>Upper-case part names</dc:title><dc:creator>Eve Lund</dc:creator>")
    app = app_xml("<Pages>1</Pages><Application>Microsoft Office Word</Application>")
    word_package(path, core, app, "DOCPROPS/CORE.XML", "DOCPROPS/APP.XML")


def moved_parts_docx(path):
    """Property parts under other names, found only through _rels/.rels (one target
    absolute, one relative)."""
    core = core_xml("<dc:title>Parts found through the relationships</dc:title>"
                    "<cp:lastModifiedBy>Ivo Petrov</cp:lastModifiedBy>")
    app = app_xml("<Words>42</Words><Company>Moved Ltd</Company>")
    word_package(path, core, app, "props/core-properties.xml", "props/extended.xml",
                 ("/props/core-properties.xml", "props/extended.xml"))


def doctype_docx(path):
    """A core.xml that declares nested entities ("billion laughs"): not read at all; the
    app.xml beside it still is."""
    entities = ['<!ENTITY lol0 "lol">'] + [
        '<!ENTITY lol%d "%s">' % (i, "&lol%d;" % (i - 1) * 10) for i in range(1, 10)]
    doctype = "<!DOCTYPE cp:coreProperties [\n%s\n]>\n" % "\n".join(entities)
    core = core_xml("<dc:title>&lol9;</dc:title><dc:creator>Mallory</dc:creator>"
                    "<cp:lastModifiedBy>Mallory</cp:lastModifiedBy><cp:revision>1</cp:revision>"
                    '<dcterms:created xsi:type="dcterms:W3CDTF">2026-01-01T00:00:00Z'
                    "</dcterms:created>", doctype)
    app = app_xml("<TotalTime>5</TotalTime><Pages>2</Pages>"
                  "<Application>Microsoft Office Word</Application>"
                  "<Company>Harmless Inc</Company><LinksUpToDate>false</LinksUpToDate>"
                  "<AppVersion>16.0000</AppVersion>")
    word_package(path, core, app)


def strict_xlsx(path):
    """Strict OOXML: its own extended-properties namespace and relationship types. The
    prefixes differ from the usual ones and a foreign element shares a local name, so
    only a match by namespace finds the right values."""
    strict = "http://purl.oclc.org/ooxml/"
    core = (XML_DECL + '<p:coreProperties xmlns:p="http://schemas.openxmlformats.org/package/'
            '2006/metadata/core-properties" xmlns:e="http://purl.org/dc/elements/1.1/" '
            'xmlns:t="http://purl.org/dc/terms/" xmlns:x="urn:example:not-dublin-core">'
            "<x:title>Wrong title</x:title><e:title>Budget 2026 – 予算</e:title>"
            "<e:creator>Tanaka Hiro</e:creator><p:lastModifiedBy>Carla Diaz</p:lastModifiedBy>"
            "<t:created>2026-02-28T23:15:00Z</t:created>"
            "<t:modified>2026-03-01T08:00:01Z</t:modified></p:coreProperties>")
    app = (XML_DECL + '<ep:Properties xmlns:ep="%sofficeDocument/extendedProperties" '
           'xmlns:vt="%sofficeDocument/docPropsVTypes"><ep:Application>Microsoft Excel'
           "</ep:Application><ep:DocSecurity>0</ep:DocSecurity><ep:ScaleCrop>false</ep:ScaleCrop>"
           '<ep:TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>Sheet1</vt:lpstr>'
           "</vt:vector></ep:TitlesOfParts><ep:Company>Tanaka KK</ep:Company>"
           "<ep:LinksUpToDate>true</ep:LinksUpToDate><ep:SharedDoc>false</ep:SharedDoc>"
           "<ep:AppVersion>16.0300</ep:AppVersion></ep:Properties>") % (strict, strict)
    workbook = (XML_DECL + '<workbook xmlns="%sspreadsheetml/main" xmlns:r="%sofficeDocument/'
                'relationships" conformance="strict"><sheets><sheet name="Sheet1" sheetId="1" '
                'r:id="rId1"/></sheets></workbook>') % (strict, strict)
    sheet = XML_DECL + '<worksheet xmlns="%sspreadsheetml/main"><sheetData/></worksheet>' % strict
    sml = "application/vnd.openxmlformats-officedocument.spreadsheetml."
    write_zip(path, [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", sml + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", sml + "worksheet+xml"),
            ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
            ("/docProps/app.xml",
             "application/vnd.openxmlformats-officedocument.extended-properties+xml")]), False),
        ("_rels/.rels", relationships([
            (strict + "officeDocument/relationships/officeDocument", "xl/workbook.xml"),
            (CORE_REL, "docProps/core.xml"),
            (strict + "officeDocument/relationships/extendedProperties", "docProps/app.xml")]),
         False),
        ("xl/workbook.xml", workbook, False),
        ("xl/_rels/workbook.xml.rels", relationships([
            (strict + "officeDocument/relationships/worksheet", "worksheets/sheet1.xml")]), False),
        ("xl/worksheets/sheet1.xml", sheet, False),
        ("docProps/core.xml", core, False),
        ("docProps/app.xml", app, False),
    ])


def encrypted_docx(path):
    """What an office program writes for a password-protected .docx: a compound file with
    the encryption header and the encrypted package, and no property streams."""
    rng = random.Random(1)
    info = (b"\x04\x00\x04\x00\x40\x00\x00\x00" + XML_DECL.encode() +
            b'<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption">'
            b'<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
            b'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" '
            b'saltValue="AAAAAAAAAAAAAAAAAAAAAA=="/></encryption>')
    package = (5000).to_bytes(8, "little") + rng.randbytes(5008)
    with open(path, "wb") as f:
        f.write(make_compound.compound_file([("EncryptionInfo", info),
                                             ("EncryptedPackage", package)]))


def patch_member(path, name, crc, size):
    """Rewrites the CRC and the uncompressed size of one member in its local header and
    its central-directory entry."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    encoded = name.encode()
    local = data.find(b"PK\x03\x04")
    while local >= 0:
        if data[local + 30:local + 30 + len(encoded)] == encoded:
            struct.pack_into("<I", data, local + 14, crc)
            struct.pack_into("<I", data, local + 22, size)
        local = data.find(b"PK\x03\x04", local + 4)
    central = data.find(b"PK\x01\x02")
    while central >= 0:
        if data[central + 46:central + 46 + len(encoded)] == encoded:
            struct.pack_into("<I", data, central + 16, crc)
            struct.pack_into("<I", data, central + 24, size)
        central = data.find(b"PK\x01\x02", central + 4)
    with open(path, "wb") as f:
        f.write(data)


SMALL_CORE = core_xml("<dc:title>Should not be read</dc:title><dc:creator>Mallory</dc:creator>")
SMALL_APP = app_xml("<Pages>2</Pages><Application>Microsoft Office Word</Application>")


def lying_size_docx(path):
    """core.xml declares the size and CRC of its complete XML text, but inflates to 64 KiB
    more (blanks after the root element): only a reader that notices output beyond the
    declared size leaves it unread."""
    word_package(path, SMALL_CORE + " " * 65536, SMALL_APP)
    declared = SMALL_CORE.encode("utf-8")
    patch_member(path, "docProps/core.xml", zlib.crc32(declared), len(declared))


def huge_declared_docx(path):
    """core.xml declares 2 GiB once inflated (its compressed data is a few hundred bytes):
    refused by the size bound before anything is allocated."""
    word_package(path, SMALL_CORE, SMALL_APP)
    patch_member(path, "docProps/core.xml", zlib.crc32(SMALL_CORE.encode("utf-8")), 0x80000000)


def zip64_docx(path):
    """Every size and offset in ZIP64 fields, as streaming writers store them: the
    classic fields hold 0xFFFFFFFF and the end record points to a ZIP64 end record."""
    members = [
        ("[Content_Types].xml", content_types([
            ("/word/document.xml", WORD_MAIN),
            ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
            ("/docProps/app.xml",
             "application/vnd.openxmlformats-officedocument.extended-properties+xml")])),
        ("_rels/.rels", relationships([(DOC_REL, "word/document.xml"),
                                       (CORE_REL, "docProps/core.xml"),
                                       (APP_REL, "docProps/app.xml")])),
        ("word/document.xml", WORD_BODY),
        ("docProps/core.xml", core_xml("<dc:title>ZIP64 package</dc:title>")),
        ("docProps/app.xml", app_xml("<Words>64</Words>")),
    ]
    out = bytearray()
    directory = bytearray()
    for name, text in members:
        raw = text.encode("utf-8")
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(raw) + packer.flush()
        encoded = name.encode()
        crc = zlib.crc32(raw)
        local_extra = struct.pack("<HHQQ", 1, 16, len(raw), len(packed))
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0, 0x5C21, crc,
                           0xFFFFFFFF, 0xFFFFFFFF, len(encoded), len(local_extra))
        out += encoded + local_extra + packed
        central_extra = struct.pack("<HHQQQ", 1, 24, len(raw), len(packed), offset)
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 8, 0, 0x5C21,
                                 crc, 0xFFFFFFFF, 0xFFFFFFFF, len(encoded), len(central_extra),
                                 0, 0, 0, 0, 0xFFFFFFFF)
        directory += encoded + central_extra
    start = len(out)
    out += directory
    end64 = len(out)
    out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, len(members),
                       len(members), len(directory), start)
    out += struct.pack("<IIQI", 0x07064B50, 0, end64, 1)
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                       0xFFFFFFFF, 0xFFFFFFFF, 0)
    with open(path, "wb") as f:
        f.write(out)


def truncated_docx(path):
    """word.docx cut in half: no central directory, no end record."""
    word_docx(path)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


# ---- OpenDocument -------------------------------------------------------------------

def manifest(mimetype, entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest xmlns:manifest="urn:oasis:'
            'names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
            '<manifest:file-entry manifest:full-path="/" manifest:version="1.3" '
            'manifest:media-type="%s"/>%s</manifest:manifest>' % (mimetype, entries))


def odf_package(path, mimetype, meta, content):
    write_zip(path, [
        ("mimetype", mimetype, True),
        ("content.xml", content, False),
        ("meta.xml", meta, False),
        ("META-INF/manifest.xml", manifest(mimetype,
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>'),
         False),
    ])


ODT = "application/vnd.oasis.opendocument.text"
ODT_CONTENT = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content xmlns:office='
               '"urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:'
               'tc:opendocument:xmlns:text:1.0" office:version="1.3"><office:body><office:text>'
               '<text:p>Text.</text:p></office:text></office:body></office:document-content>')


def odf_dates_odt(path):
    """ODF's own rules: a zone-less time with nanoseconds is local wall-clock time, a zone
    is honoured, a date alone is local midnight; a duration with a fraction of a second;
    a page count beyond 32 bits; characters counted only with spaces. Unusual prefixes."""
    meta = ('<?xml version="1.0" encoding="UTF-8"?>\n<o:document-meta xmlns:o="urn:oasis:names:'
            'tc:opendocument:xmlns:office:1.0" xmlns:m="urn:oasis:names:tc:opendocument:xmlns:'
            'meta:1.0" xmlns:d="http://purl.org/dc/elements/1.1/" o:version="1.3"><o:meta>'
            "<d:title>ODF dates</d:title><m:keyword>one</m:keyword>"
            "<m:creation-date>2026-08-09T10:11:12.345678900</m:creation-date>"
            "<d:date>2026-02-03T04:05:06Z</d:date><m:print-date>2026-05-01</m:print-date>"
            "<m:editing-duration>PT1H2M3.5S</m:editing-duration>"
            '<m:document-statistic m:page-count="4294967296" m:word-count="17" '
            'm:character-count="80"/></o:meta></o:document-meta>')
    odf_package(path, ODT, meta, ODT_CONTENT)


def encrypted_odt(path):
    """A password-protected ODF package: meta.xml and content.xml hold encrypted bytes
    (stored, as the encrypting program writes them) and the manifest says so."""
    rng = random.Random(2)

    def encrypted_entry(name, size):
        return ('<manifest:file-entry manifest:full-path="%s" manifest:media-type="text/xml" '
                'manifest:size="%d"><manifest:encryption-data manifest:checksum-type="urn:oasis:'
                'names:tc:opendocument:xmlns:manifest:1.0#sha256-1k" manifest:checksum='
                '"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="><manifest:algorithm '
                'manifest:algorithm-name="http://www.w3.org/2001/04/xmlenc#aes256-cbc" '
                'manifest:initialisation-vector="AAAAAAAAAAAAAAAAAAAAAA=="/>'
                '<manifest:start-key-generation manifest:start-key-generation-name='
                '"http://www.w3.org/2000/09/xmldsig#sha256" manifest:key-size="32"/>'
                '<manifest:key-derivation manifest:key-derivation-name="PBKDF2" '
                'manifest:key-size="32" manifest:iteration-count="100000" '
                'manifest:salt="AAAAAAAAAAAAAAAAAAAAAA=="/></manifest:encryption-data>'
                '</manifest:file-entry>' % (name, size))

    # Random bytes that could not start an XML document.
    meta = b"\x9c" + rng.randbytes(1023)
    content = b"\x9c" + rng.randbytes(2047)
    write_zip(path, [
        ("mimetype", ODT, True),
        ("content.xml", content, True),
        ("meta.xml", meta, True),
        ("META-INF/manifest.xml", manifest(ODT, encrypted_entry("content.xml", 4000)
                                           + encrypted_entry("meta.xml", 1500)), False),
    ])


FIXTURES = {
    "word.docx": word_docx,
    "dates.docx": dates_docx,
    "bad-counts.docx": bad_counts_docx,
    "upper-case.docx": upper_case_docx,
    "moved-parts.docx": moved_parts_docx,
    "doctype.docx": doctype_docx,
    "strict.xlsx": strict_xlsx,
    "encrypted.docx": encrypted_docx,
    "lying-size.docx": lying_size_docx,
    "huge-declared.docx": huge_declared_docx,
    "truncated.docx": truncated_docx,
    "zip64.docx": zip64_docx,
    "odf-dates.odt": odf_dates_odt,
    "encrypted.odt": encrypted_odt,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in FIXTURES.items():
        make(os.path.join(out, name))


if __name__ == "__main__":
    main()
