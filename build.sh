#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds the
# programs into build/ (build/bin: XEB-III, Romwright, libvelqlib32.so and the
# factory settings). The tests are built by test.sh, in build-test/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
xeb_install_dependencies
xeb_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXEB_BUILD_TESTS=OFF
cmake --build build --parallel
