#!/usr/bin/env bash
# The rules check against a small source tree that breaks every rule once and keeps every
# exception once (sample-src/): it must fail and report exactly the breaches listed in
# sample-src.expected, no more and no fewer.
# Usage: check-sample.sh [QtCore header folder] [QtWidgets header folder]
set -u
here=$(cd "$(dirname "$0")" && pwd)
found=$("$here/check-source-rules.sh" "$here/sample-src" "$@")
status=$?
if [ $status -eq 0 ]; then
  echo "the rules check passed a tree that breaks the rules"
  exit 1
fi
diff -u "$here/sample-src.expected" <(printf '%s\n' "$found" | sed "s|^$here/sample-src/||") || exit 1
echo "the rules check reports every breach of the sample and nothing else"
