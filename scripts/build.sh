#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja). Extra arguments go to cmake.
# VZ_JOBS limits the parallel compile jobs (default: one per core); VZ_TARGETS
# names the targets to build (default: all, the tests and benchmarks included);
# a ccache on the PATH is used as the compiler launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
targets=()
if [[ -n "${VZ_TARGETS:-}" ]]; then
    read -ra names <<<"$VZ_TARGETS"
    targets=(--target "${names[@]}")
fi
cmake -S . -B build -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build build --parallel "${VZ_JOBS:-$(nproc)}" "${targets[@]}"
