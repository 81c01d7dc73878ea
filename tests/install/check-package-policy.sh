#!/usr/bin/env bash
# What Debian's own checks and `apt show` make of the built package: lintian reports no
# error and no warning, the Description field reads as Packaging.cmake writes it (one
# synopsis, lines under 80 characters), and the changelog is this version's, dated on its
# release date and signed by the package's maintainer.
#   check-package-policy.sh DEB DESCRIPTION_FILE VERSION RELEASE_DATE
set -euo pipefail
deb=$1 described=$2 version=$3 released=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# lintian: errors and warnings fail, and so does any hardening tag (informational), which
# says a binary was built without the flags of cmake/Hardening.cmake; other informational
# tags are shown for the log. (Running as root, it says on stderr that it would rather not.)
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/packages.txt, [test])" >&2; exit 1; }
status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
cat "$work/lintian.log"
if [ $status -ne 0 ] || grep -q -e '^[EW]: ' -e '^[A-Z]: [^ ]*: hardening-' "$work/lintian.log"; then
  fail "lintian (exit $status) reports errors or warnings on $(basename "$deb")"
  cat "$work/lintian.err" >&2
fi

# The Description field, as apt show prints it: the synopsis on the first line, each line
# of the long text after it indented by one space (an empty one as " .").
description=$(dpkg-deb -f "$deb" Description)
expected=$(head -n 1 "$described"; tail -n +2 "$described" | sed 's/^$/./; s/^/ /')
[ "$description" = "$expected" ] || fail "Description reads
$description
where Packaging.cmake writes
$expected"
long=$(awk 'length > 79 { print NR ": " $0 }' <<<"$description")
[ -z "$long" ] || fail "Description lines of 80 characters or more: $long"
stray=$(grep -n '^ *;' <<<"$description" || true)
[ -z "$stray" ] || fail "Description lines start with ';': $stray"
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "Description has no long text"

# The changelog of this version.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quillfen/changelog.gz | gzip -dc >"$work/changelog" \
  || fail "no usr/share/doc/quillfen/changelog.gz in the package"
entry() { dpkg-parsechangelog -l "$work/changelog" -S "$1" 2>/dev/null; }
[ "$(entry Source)" = quillfen ] || fail "changelog names the package '$(entry Source)'"
[ "$(entry Version)" = "$version" ] || fail "changelog is of version '$(entry Version)', not $version"
[ "$(entry Maintainer)" = "$(dpkg-deb -f "$deb" Maintainer)" ] \
  || fail "changelog signed by '$(entry Maintainer)', the package's Maintainer is '$(dpkg-deb -f "$deb" Maintainer)'"
dated=$(date -u -d "$(entry Date)" +%F 2>/dev/null || true)
[ "$dated" = "$released" ] || fail "changelog dated '$(entry Date)', not on the release date $released"

[ $failures -eq 0 ] && echo "$(basename "$deb"): lintian, Description and changelog checks passed"
exit $((failures > 0))
