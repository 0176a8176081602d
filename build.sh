#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds
# everything into build/ (programs and library in build/bin).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
xeb_install_dependencies
xeb_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
