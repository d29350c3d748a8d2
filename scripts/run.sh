#!/usr/bin/env bash
# Installs the packages, builds, lays out the data folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/vazezar_layout
exec build/vazezar
