#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-test/, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
xeb_install_dependencies "${XEB_TEST_PACKAGES[@]}"
xeb_configure build-test -DCMAKE_BUILD_TYPE=Debug -DXEB_SANITIZE=ON
cmake --build build-test --parallel
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# Each test program is one ctest test (the long ones a few shards), twice as
# many at once as there are cores: many wait on a simulated unit. A failing
# program's whole output is printed, the name and messages of each failing test
# among it; a crash keeps the start of its output (the test it was in).
ctest --test-dir build-test --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 900 \
  --test-output-size-failed 8000000 --test-output-truncation middle
