#!/usr/bin/env bash
# Runs every test program of a built test folder as one process in shuffled
# order, three rounds each, so that a test that depends on what another left
# in the process (or on having run first) shows up. Each round's seed is
# printed by the test program; a failure can be replayed with
#   build-test/bin/<program> --gtest_shuffle --gtest_random_seed=<seed>
# Usage: tests/shuffle.sh [seed] [build folder]   (default: a random seed, build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-0}
build=${2:-build-test}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

failed=()
for program in "$build"/bin/*_tests; do
  name=$(basename "$program")
  log=$build/shuffle-$name.log
  if (cd "$build" && "bin/$name" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$seed") >"$log" 2>&1; then
    echo "passed  $name  seeds $(grep -o 'with a seed of [0-9]*' "$log" | grep -o '[0-9]*$' | paste -sd' ')"
  else
    echo "FAILED  $name  (see $log)"
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ]
