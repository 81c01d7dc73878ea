#!/usr/bin/env bash
# Re-creates the document fixtures in this folder. Not run by the tests: the files are
# committed. Needs python3 and LibreOffice (libreoffice-writer-nogui, -calc-nogui,
# -impress-nogui, installed here with apt-get when missing).
#   lo-writer.doc, lo-calc.xls, lo-impress.ppt   LibreOffice's conversions of source/*.fod?
#   counts.doc ... damaged-properties.doc       our own compound files (make_compound.py)
#   truncated.doc, text.doc, empty.doc           broken files
#   ../../../fuzz/seeds/*                        the bare property streams, fuzz seeds
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

need=()
for p in libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d /tmp/quillfen-documents.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A private profile, so that neither the user's settings nor a running office are used.
convert() { # <source> <filter> <output name>
  local ext=${3##*.}
  TZ=UTC soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to "$ext:$2" --outdir "$work" "$here/source/$1" >/dev/null 2>&1
  mv "$work/${1%.*}.$ext" "$here/$3"
}
convert writer.fodt "MS Word 97" lo-writer.doc
convert calc.fods "MS Excel 97" lo-calc.xls
convert impress.fodp "MS PowerPoint 97" lo-impress.ppt

mkdir -p "$here/../../../fuzz/seeds"
python3 "$here/make_compound.py" "$here" "$here/../../../fuzz/seeds"

head -c 1536 "$here/lo-writer.doc" > "$here/truncated.doc"
printf 'Plain text, not a compound document.\r\n' > "$here/text.doc"
: > "$here/empty.doc"
