#!/usr/bin/env bash
# The README's test command, exactly: configure build/ with the tests, optimised and with warnings
# as errors, build, ctest. Its summary is kept in build/ctest-summary.log and its counts go to the
# run's tally.
#
# Usage, from the repository's root: scripts/test-native.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
script="linux"
work=$root/build
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"

# One command a line, as the README has them, so that set -e stops at the first that fails.
cmake -S . -B build -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Release -DCOPYSPEED_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure | tee build/ctest-summary.log

read_ctest_summary build/ctest-summary.log
report_tests linux "$ctest_passed" "$ctest_failed"
