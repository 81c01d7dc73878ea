#!/usr/bin/env bash
# Installs the Debian packages of the named groups of scripts/packages.txt (run, test), but
# only when one of them is missing, so repeated runs cost a dpkg query and nothing more.
#   scripts/install-deps.sh run        what building and running need
#   scripts/install-deps.sh run test   and what the tests need besides
set -euo pipefail
list="$(cd "$(dirname "$0")" && pwd)/packages.txt"
[ $# -gt 0 ] || { echo "usage: $0 <group>... (run, test)" >&2; exit 2; }

packages=()
for group in "$@"; do
  grep -q "^\[$group\]" "$list" || { echo "no group [$group] in $list" >&2; exit 2; }
  # The words between the group's heading and the next one, comments left out.
  read -r -a words <<<"$(awk -v g="[$group]" '
    /^\[/ { inside = ($0 == g); next }
    inside { sub(/#.*/, ""); printf "%s ", $0 }' "$list")"
  packages+=("${words[@]}")
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
