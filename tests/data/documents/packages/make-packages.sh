#!/usr/bin/env bash
# Re-creates the OOXML and OpenDocument fixtures in this folder. Not run by the tests: the
# files are committed. Needs python3 and LibreOffice (writer, calc, impress and draw).
#   lo-*.odt/.ods/.odp/.odg/.ott, lo-*.docx/.xlsx/.pptx/.dotx
#                      LibreOffice's conversions of source/*.fod?
#   everything else    our own packages and the encrypted .docx (make_packages.py);
#                      README.md says what each file checks
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/quillfen-packages.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A private profile, so that neither the user's settings nor a running office are used;
# TZ=UTC because LibreOffice labels the zone-less times of ODF as UTC in its OOXML exports.
convert() { # <source> <filter> <output name>
  local ext=${3##*.}
  TZ=UTC soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to "$ext:$2" --outdir "$work" "$here/source/$1" >/dev/null 2>&1
  mv "$work/${1%.*}.$ext" "$here/$3"
}
convert writer.fodt writer8 lo-writer.odt
convert writer.fodt writer8_template lo-writer.ott
convert calc.fods calc8 lo-calc.ods
convert impress.fodp impress8 lo-impress.odp
convert draw.fodg draw8 lo-draw.odg
convert writer.fodt "MS Word 2007 XML" lo-writer.docx
convert writer.fodt "MS Word 2007 XML Template" lo-writer.dotx
convert calc.fods "Calc MS Excel 2007 XML" lo-calc.xlsx
convert impress.fodp "Impress MS PowerPoint 2007 XML" lo-impress.pptx

python3 "$here/make_packages.py" "$here"
