#!/usr/bin/env bash
# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer and warnings as
# errors, in build-sanitize/: a report stops the test that made it.
#
# Usage, from the repository's root: scripts/test-sanitizers.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$root/build-sanitize
jobs=$(nproc)
script="sanitizers"
mkdir -p "$build"
work=$build
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCOPYSPEED_SANITIZE=ON -DCOPYSPEED_WERROR=ON \
    -DBUILD_TESTING=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" | tee "$build/ctest-summary.log"

read_ctest_summary "$build/ctest-summary.log"
report_tests sanitizers "$ctest_passed" "$ctest_failed"
