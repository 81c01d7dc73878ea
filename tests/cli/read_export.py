#!/usr/bin/env python3
"""Reads an export the way a user's script would, with Python's own csv and json modules,
and prints what it got as one JSON document on standard output, for the test to compare.

  read_export.py csv FILE      [[field, ...], ...]: every record, the header first
  read_export.py jsonl FILE    [{key: value}, ...]: every object; "path_bytes" is replaced
                               by "path_exists", whether the bytes it names are a file
  read_export.py sheet FILE    the first sheet's XML of an .xlsx workbook
  read_export.py docx FILE     writes a .docx whose properties hold awkward texts
"""
import csv
import json
import os
import re
import sys
import zipfile


def read_csv(path):
    # newline="" keeps the line breaks inside quoted fields as they are (the csv module's
    # own advice); utf-8 without "-sig": a byte-order mark would show in the first name.
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def path_from_escape(text):
    """The bytes named by the escaped path: \\xNN one byte, \\\\ one backslash."""
    out = bytearray()
    i = 0
    while i < len(text):
        if text.startswith("\\\\", i):
            out += b"\\"
            i += 2
        elif re.match(r"\\x[0-9A-F]{2}", text[i:i + 4]):
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            out += text[i].encode("utf-8")
            i += 1
    return bytes(out)


def read_jsonl(path):
    objects = []
    with open(path, "rb") as f:
        for line in f:
            value = json.loads(line.decode("utf-8"))
            if "path_bytes" in value:
                value["path_exists"] = os.path.exists(path_from_escape(value.pop("path_bytes")))
            objects.append(value)
    return objects


XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def write_docx(path):
    def text(value):
        return (value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                .replace("\r", "&#13;"))
    core = (XML + '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/'
            'metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/">'
            "<dc:title>%s</dc:title><dc:subject>%s</dc:subject><dc:creator>%s</dc:creator>"
            "<cp:keywords>%s</cp:keywords><dc:description>%s</dc:description>"
            "</cp:coreProperties>") % tuple(text(v) for v in (
                'Q1, "final" ^ draft', "line one\r\nline two", "tab\there, and; more",
                "\u65e5\u672c\u8a9e, \u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "a\nb\rc\"\""))
    types = (XML + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
             'officedocument.wordprocessingml.document.main+xml"/>'
             '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-'
             'package.core-properties+xml"/></Types>')
    rels = (XML + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="word/document.xml"/>'
            '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/'
            'relationships/metadata/core-properties" Target="docProps/core.xml"/></Relationships>')
    body = (XML + '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
            "<w:body><w:p><w:r><w:t>Text.</w:t></w:r></w:p></w:body></w:document>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in (("[Content_Types].xml", types), ("_rels/.rels", rels),
                           ("docProps/core.xml", core), ("word/document.xml", body)):
            z.writestr(name, data)


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "docx":
        write_docx(path)
    elif kind == "sheet":
        with zipfile.ZipFile(path) as z:
            sys.stdout.write(z.read("xl/worksheets/sheet1.xml").decode("utf-8"))
    else:
        json.dump(read_csv(path) if kind == "csv" else read_jsonl(path), sys.stdout)
