#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillfen needs,
# but only when one of them is missing, so repeated runs cost a dpkg query and nothing more.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # format libraries for the document and image readers
  libgsf-1-dev libtiff-dev libjpeg-dev libgif-dev
  # run time: icons and file type names, svg icon engine, image plug-ins
  shared-mime-info adwaita-icon-theme hicolor-icon-theme libqt6svg6 qt6-image-formats-plugins
  # headless tests and screenshots
  xvfb xauth
  # run time and tests: the spreadsheet conversion of an export (soffice, run headless)
  libreoffice-calc-nogui fonts-dejavu-core
  # tests: the document fuzz target, built with clang's libFuzzer and sanitizers, run over
  # the document fixtures (fuzz/run-fixtures.sh)
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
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
