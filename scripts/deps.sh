#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Idempotent.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format-14
  libzip-dev zipcmp ziptool unzip zip
  libzint-dev libzxing-dev
  dbus dbus-x11
  python3-fonttools fonts-dejavu-core fontconfig xdg-utils
  cups cups-client cups-bsd poppler-utils ghostscript
  libdbd-xbase-perl python3-dbf libreoffice-calc libreoffice-base-drivers
  xvfb imagemagick
)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
