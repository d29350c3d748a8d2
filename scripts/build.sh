#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja). Extra arguments go to cmake.
# VZ_JOBS limits the parallel compile jobs (default: one per core); VZ_TARGETS
# names the targets to build (default: all, the tests and benchmarks included);
# VZ_BUILD_DIR names another build folder (the sanitizers' build-san/, say);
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
dir="${VZ_BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "${VZ_JOBS:-$(nproc)}" "${targets[@]}"
