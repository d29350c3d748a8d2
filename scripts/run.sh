#!/usr/bin/env bash
# Installs the packages, builds what it starts (the program, the layout tool and
# the libraries of the DLL folder; scripts/test.sh builds the rest), lays out the
# data folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh program
VZ_TARGETS="vazezar vazezar_layout dllinsce bszip vz_prev32" scripts/build.sh -DVZ_TESTS=OFF
build/vazezar_layout
exec build/vazezar
