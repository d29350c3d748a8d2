#!/usr/bin/env bash
# Installs the packages, builds with warnings as errors and runs every test.
#
#   scripts/test.sh --sanitize [program...]
#
# builds the test programs named (default: all) under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-san/ and runs their tests there; the
# first fault a sanitizer finds fails its test with the report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [[ "${1:-}" != "--sanitize" ]]; then
    scripts/build.sh -DVZ_WERROR=ON -DVZ_TESTS=ON
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${VZ_TEST_JOBS:-$(nproc)}" --timeout 300
    exit
fi

shift
programs=("$@")
VZ_BUILD_DIR=build-san VZ_TARGETS="${programs[*]}" scripts/build.sh -DVZ_WERROR=ON -DVZ_TESTS=ON -DVZ_SANITIZE=ON
cd build-san
# The named programs' tests: "test_table.<case>" and the Qt Test programs by name.
select=()
if ((${#programs[@]})); then
    select=(-R "^($(IFS='|'; echo "${programs[*]}"))(\\.|\$)")
fi
# Leaks are left out: this run looks for bad reads and writes and undefined
# behaviour, not for what the program keeps until it ends.
export ASAN_OPTIONS="detect_leaks=0:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest "${select[@]}" --no-tests=error --output-on-failure --parallel "${VZ_TEST_JOBS:-$(nproc)}" --timeout 900
