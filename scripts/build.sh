#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja). Extra arguments go to cmake.
# VZ_JOBS limits the parallel compile jobs (default: one per core); a ccache on
# the PATH is used as the compiler launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build build --parallel "${VZ_JOBS:-$(nproc)}"
