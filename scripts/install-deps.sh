#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs. Idempotent and quiet when
# everything is already there.
#   scripts/install-deps.sh program   what building and running the program needs
#   scripts/install-deps.sh           that, and what the tests and benchmarks need
set -euo pipefail

program=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  # Qt's own texts (buttons, the print dialog and preview) in Brazilian Portuguese
  qt6-translations-l10n
  qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base
  # the opening dialog's web panel: the engine and its helper process
  qt6-webengine-dev libqt6webenginecore6-bin
  libzip-dev zlib1g-dev libdw-dev libcups2-dev
  libgl-dev libxkbcommon-dev
  fonts-dejavu-core fonts-liberation
  # xcalc, the calculator F9 starts by default
  x11-apps
)
tests=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zipcmp ziptool unzip
  # cups-daemon and cups-core-drivers: the print tests start a scheduler of their own
  xvfb xauth poppler-utils python3 python3-pyftpdlib cups-client cups-daemon cups-core-drivers
)

case "${1:-all}" in
  program) packages=("${program[@]}") ;;
  all) packages=("${program[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [program|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages (${missing[*]}): run this script as root, or install sudo." >&2
    exit 1
  fi
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
