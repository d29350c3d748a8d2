#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  # Qt's own texts (buttons, the print dialog and preview) in Brazilian Portuguese
  qt6-translations-l10n
  qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base
  # the opening dialog's web panel: the engine and its helper process
  qt6-webengine-dev libqt6webenginecore6-bin
  libzip-dev zlib1g-dev zipcmp ziptool unzip
  libdw-dev libcups2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # cups-daemon and cups-core-drivers: the print tests start a scheduler of their own
  xvfb xauth poppler-utils python3 python3-pyftpdlib cups-client cups-daemon cups-core-drivers
  fonts-dejavu-core fonts-liberation x11-apps
  libgl-dev libxkbcommon-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
