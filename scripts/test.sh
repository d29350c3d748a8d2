#!/usr/bin/env bash
# Installs the packages, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DVZ_WERROR=ON -DVZ_TESTS=ON
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${VZ_TEST_JOBS:-$(nproc)}" --timeout 300
