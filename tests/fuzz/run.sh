#!/usr/bin/env bash
# Builds a fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs it for the given number
# of seconds on a working copy of its seed corpus (the seeds in the repository
# are never changed).
#
# Usage: tests/fuzz/run.sh [target] [seconds]   (default: setup_reader 60)
#   targets: setup_reader, curve_memory, unit_reply, long_reply, firmware_file
#   (the libFuzzer program is <target>_fuzzer, its seeds tests/fuzz/corpus/<target>/;
#   "setup_reader_fuzzer" is taken as "setup_reader" too)
# Findings are written to build-fuzz/findings/<target>/; replay one with the
# ordinary build's <target>_replay program: build-test/bin/<target>_replay <file>
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:-setup_reader}
target=${target%_fuzzer}
seconds=${2:-60}
build=${XEB_FUZZ_BUILD:-build-fuzz}
seeds=tests/fuzz/corpus/$target
if [[ ! -d $seeds ]]; then
  echo "no fuzz target '$target' (no folder $seeds)" >&2
  exit 2
fi

# Warnings are the normal build's concern; here they do not stop the build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DXEB_SANITIZE=ON -DXEB_FUZZ=ON -DXEB_WERROR=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzzer"

work=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$work" "$findings"
cp -n "$seeds"/* "$work"/ 2>/dev/null || true

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
"$build/bin/${target}_fuzzer" -max_total_time="$seconds" -artifact_prefix="$findings/" \
  -print_final_stats=1 "$work"
