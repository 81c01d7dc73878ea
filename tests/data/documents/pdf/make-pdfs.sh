#!/usr/bin/env bash
# Re-creates the PDF fixtures in this folder. Not run by the tests: the files are committed.
# Needs python3, the qpdf command-line tool and LibreOffice Writer.
#   info.pdf, incremental.pdf, xmp-*.pdf, count-lie.pdf, prev-loop.pdf,
#   broken-startxref.pdf, object-stream-inflates-too-far.pdf
#                                          written byte for byte by make_pdfs.py
#   object-streams.pdf                     info.pdf with its objects in an object stream
#   owner-password.pdf                     info.pdf, AES-256, owner password only
#   user-password.pdf                      info.pdf, AES-256, user password "user"
#   lo-writer.pdf                          LibreOffice's export of ../source/writer.fodt
#                                          (its CreationDate is the time of the export)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/quillfen-pdfs.XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 "$here/make_pdfs.py" "$here"

# --static-id keeps the encrypted files the same from run to run; the object streams take
# the Info dictionary too.
qpdf --static-id --object-streams=generate "$here/info.pdf" "$here/object-streams.pdf"
qpdf --static-id --static-aes-iv --encrypt "" owner 256 -- "$here/info.pdf" "$here/owner-password.pdf"
qpdf --static-id --static-aes-iv --encrypt user owner 256 -- "$here/info.pdf" "$here/user-password.pdf"

# A private profile, so that neither the user's settings nor a running office are used.
TZ=UTC soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
  --convert-to pdf:writer_pdf_Export --outdir "$work" "$here/../source/writer.fodt" >/dev/null 2>&1
mv "$work/writer.pdf" "$here/lo-writer.pdf"
