#!/usr/bin/env bash
# `cpack -G DEB` builds the Debian package: its control fields, its file list, dependencies
# that name every library the programs link and only packages that exist, and programs
# that start from the unpacked package; and what Debian's checks make of it
# (check-package-policy.sh, on the same package, to build it once).
#   check-package.sh BUILD_DIR SOURCE_DIR APP_ID VERSION RELEASE_DATE
set -euo pipefail
build=$1 source=$2 id=$3 version=$4 released=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/quillfen_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package in: $(ls "$work/out")" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quillfen_${version}_${arch}.deb" ] || fail "package file named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillfen ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Section)" ] || fail "no Section"
grep -q '<.*@.*>' <<<"$(field Maintainer)" || fail "Maintainer without an address: $(field Maintainer)"
"$(dirname "$0")/check-package-policy.sh" "$deb" "$build/package/description.txt" "$version" "$released" \
  || fail "the package does not pass Debian's checks"
depends=$(field Depends)
recommends=$(field Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"

# The packages named, without versions or architectures; alternatives one per line.
names() { tr ',|' '\n\n' <<<"$1" | sed 's/(.*)//; s/:.*//; s/ //g' | grep -v '^$' | sort -u; }

# Every library the programs link comes from a package in Depends. dpkg -S and apt-cache
# read their whole database on every call, so each is asked once, about every name; and
# dpkg -S is given whole paths, which it looks up, where a pattern is matched against
# every file of every package.
unpacked=$work/root
dpkg-deb -x "$deb" "$unpacked"
# The libraries of this architecture only: /lib32 and others hold namesakes.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
declare -A linked   # program (or module) -> the sonames it needs
paths=()
# The programs and every module they load from lib/quillfen.
binaries=(bin/quillfen bin/quillfen-export)
for module in "$unpacked"/usr/lib/quillfen/*.so; do
  [ -f "$module" ] && binaries+=("${module#"$unpacked/usr/"}")
done
for program in "${binaries[@]}"; do
  linked[$program]=$(objdump -p "$unpacked/usr/$program" | awk '$1 == "NEEDED" { print $2 }' || true)
  for soname in ${linked[$program]}; do
    paths+=("/lib/$multiarch/$soname" "/usr/lib/$multiarch/$soname")
  done
done
# "package[:arch]: path" lines; a path that no package holds is left out (and named on
# stderr, which is not wanted here).
mapfile -t paths < <(printf '%s\n' "${paths[@]}" | sort -u)
holders=$(dpkg -S "${paths[@]}" 2>/dev/null || true)
for program in "${binaries[@]}"; do
  for soname in ${linked[$program]}; do
    owner=$(awk -v tail="/$multiarch/$soname" \
                'substr($0, length($0) - length(tail) + 1) == tail { print; exit }' <<<"$holders" | cut -d: -f1)
    [ -n "$owner" ] || { fail "$program links $soname, which no installed package holds"; continue; }
    names "$depends" | grep -qx "$owner" || fail "$program links $soname of $owner, not in Depends"
  done
done
# What the package needs must be installable: no development package, and every name, in
# every group of alternatives, one that apt knows.
for name in $(names "$depends"); do
  case $name in *-dev) fail "Depends names the development package $name" ;; esac
done
groups=$(tr -d ' ' <<<"$depends,$recommends" | tr ',' '\n' | sed 's/([^)]*)//g' | grep -v '^$' || true)
# apt-cache policy starts a block "name:" for every name it knows (a virtual one too) and
# says nothing of a name it does not know.
mapfile -t asked < <(tr '|' '\n' <<<"$groups" | sed 's/:.*//' | sort -u)
known=$(apt-cache policy "${asked[@]}" 2>/dev/null | sed -n 's/^\([^ ].*\):$/\1/p' | sed 's/:.*//')
for group in $groups; do
  found=0
  for name in $(tr '|' '\n' <<<"$group" | sed 's/:.*//'); do
    grep -qxF -- "$name" <<<"$known" && found=1
  done
  [ $found -eq 1 ] || fail "no package of '$group' is known to apt"
done

# The files, all under /usr.
list=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./#/#')
for f in /usr/bin/quillfen /usr/bin/quillfen-export /usr/lib/quillfen/quillfen-pdf.so \
         "/usr/share/applications/$id.desktop" \
         "/usr/share/icons/hicolor/scalable/apps/$id.svg" "/usr/share/metainfo/$id.metainfo.xml" \
         /usr/share/man/man1/quillfen.1.gz /usr/share/man/man1/quillfen-export.1.gz \
         /usr/share/doc/quillfen/copyright /usr/share/doc/quillfen/changelog.gz \
         /usr/share/bash-completion/completions/quillfen-export; do
  grep -qx "$f" <<<"$list" || fail "$f not in the package"
done
for f in "$source"/resources/beside-program/*; do
  grep -qx "/usr/share/quillfen/$(basename "$f")" <<<"$list" || fail "/usr/share/quillfen/$(basename "$f") not in the package"
done
stray=$(grep -v -e '^/$' -e '^/usr/' <<<"$list" || true)
[ -z "$stray" ] || fail "files outside /usr: $stray"

# The unpacked programs start. The tool exports the package's own data folder; the window
# stays up (timeout's 124) rather than failing at start.
"$unpacked/usr/bin/quillfen-export" --help >/dev/null || fail "quillfen-export --help from the package failed"
exported=$("$unpacked/usr/bin/quillfen-export" -c Name "$unpacked/usr/share/quillfen") \
  || fail "quillfen-export from the package failed"
for f in "$source"/resources/beside-program/*; do
  grep -q "$(basename "$f")" <<<"$exported" || fail "quillfen-export from the package did not list $(basename "$f")"
done
# The PDF reader is a module the tool loads from beside its folder.
mkdir "$work/pdf" && cp "$source/tests/data/documents/pdf/lo-writer.pdf" "$work/pdf/"
title=$("$unpacked/usr/bin/quillfen-export" -c DocTitle "$work/pdf" | tail -n 1 | tr -d '\r')
[ "$title" = "Annual Review 2003" ] || fail "quillfen-export from the package read the PDF title '$title'"
status=0
HOME=$work/home QT_QPA_PLATFORM=offscreen timeout 6 "$unpacked/usr/bin/quillfen" "$work" >"$work/gui.log" 2>&1 || status=$?
[ $status -eq 124 ] || { fail "quillfen from the package ended with $status"; cat "$work/gui.log" >&2; }

[ $failures -eq 0 ] && echo "$(basename "$deb"): all checks passed"
exit $((failures > 0))
