#!/usr/bin/env bash
# Builds a fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs it for the given number of seconds on a working copy
# of its seed corpus (the seeds in the repository are never changed).
# Usage: tests/fuzz/run.sh [target] [seconds]   (default: setup_reader_fuzzer 60)
# Crashes are written to build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:-setup_reader_fuzzer}
seconds=${2:-60}
build=${XEB_FUZZ_BUILD:-build-fuzz}

# Warnings are the normal build's concern; here they do not stop the build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DXEB_SANITIZE=ON -DXEB_FUZZ=ON -DXEB_WERROR=OFF >/dev/null
cmake --build "$build" --target "$target"

seeds=tests/fuzz/corpus/${target%_fuzzer}
work=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$work" "$findings"
cp -n "$seeds"/* "$work"/ 2>/dev/null || true

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
"$build/bin/$target" -max_total_time="$seconds" -artifact_prefix="$findings/" \
  -print_final_stats=1 "$work"
