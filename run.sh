#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds everything into
# build/ (as build.sh does), then starts the control panel in the folder this
# was called from: the panel keeps its working settings (KYVODATA.SET) in its
# current folder.
set -euo pipefail
caller=$PWD
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/build.sh"
cd "$caller"
exec "$repo/build/bin/XEB-III"
