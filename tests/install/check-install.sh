#!/usr/bin/env bash
# `cmake --install` into a scratch root: every file lands where the desktop, man and the
# program itself look for it, and the installed command-line tool runs.
#   check-install.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 id=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

for program in quillfen quillfen-export; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program missing or not executable"
done
# The PDF module, which the programs load from ../lib/quillfen beside their folder.
for module in quillfen-pdf; do
  [ -s "$usr/lib/quillfen/$module.so" ] || fail "lib/quillfen/$module.so missing"
done
# The program finds these in ../share/quillfen beside its bin folder.
for f in "$source"/resources/beside-program/*; do
  name=$(basename "$f")
  cmp -s "$f" "$usr/share/quillfen/$name" || fail "share/quillfen/$name missing or not the source's"
done
for f in "share/applications/$id.desktop" "share/icons/hicolor/scalable/apps/$id.svg" \
         "share/metainfo/$id.metainfo.xml" share/man/man1/quillfen.1.gz share/man/man1/quillfen-export.1.gz \
         share/doc/quillfen/copyright share/doc/quillfen/changelog.gz; do
  [ -s "$usr/$f" ] || fail "$f missing or empty"
done
# Bash finds the completion of the export tool by the program's name.
cmp -s "$source/resources/completion/quillfen-export" "$usr/share/bash-completion/completions/quillfen-export" \
  || fail "share/bash-completion/completions/quillfen-export missing or not the source's"
# Nothing lands outside the prefix.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

# The desktop entry, the icon and the metainfo name each other by the one id, and the
# entry starts an installed program.
desktop=$usr/share/applications/$id.desktop
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_program" ] || fail "the desktop entry starts '$exec_program', which is not installed"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo does not launch $id.desktop"

# The manual pages render without a complaint from groff.
for page in quillfen quillfen-export; do
  warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  MANWIDTH=80 man -l "$usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man $page shows no NAME"
done

# The installed tool runs, and the export tool's page names every option its --help lists.
help=$("$usr/bin/quillfen-export" --help) || fail "installed quillfen-export --help failed"
grep -q "^Usage: quillfen-export" <<<"$help" || fail "quillfen-export --help printed: $help"
page=$(MANWIDTH=200 man -l "$usr/share/man/man1/quillfen-export.1.gz" 2>/dev/null)
for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
  grep -q -- "$option" <<<"$page" || fail "the manual page of quillfen-export lacks $option"
done

[ $failures -eq 0 ] && echo "install layout under $root: all checks passed"
exit $((failures > 0))
