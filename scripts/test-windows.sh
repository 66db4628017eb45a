#!/usr/bin/env bash
# The Windows build's tests under wine: scripts/build-windows.sh with the unit tests (GoogleTest
# built for Windows from the sources Debian ships, once, inside the build folder), then ctest on
# the whole build folder: the unit tests, the process tests of stream mode and of
# copyspeed-score with the same expected output as on Linux, and the console mode in tmux.
#
# Usage, from the repository's root: scripts/test-windows.sh
# Missing tools are installed with apt-get, which needs root. wine gets a prefix of its own in
# build-windows/wine (the first start makes it, which takes a while). Quiet on success apart from
# a short summary.
set -euo pipefail

readonly GTEST_SOURCES=/usr/src/googletest

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-windows
toolchain=$repo/cmake/x86_64-w64-mingw32.cmake
gtest_prefix=$build/googletest
jobs=$(nproc)
work=$(mktemp -d)

script="test-windows"
# shellcheck source=scripts/common.sh
source "$repo/scripts/common.sh"

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null || missing+=(wine)
command -v tmux >/dev/null || missing+=(tmux)
[ -f "$GTEST_SOURCES/CMakeLists.txt" ] || missing+=(googletest)
if [ ${#missing[@]} -gt 0 ]; then
    install_packages "${missing[@]}"
fi

export WINEPREFIX=$build/wine WINEDEBUG=-all
mkdir -p "$build"
# One wine server for the whole run: each program then starts in a fraction of a second.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# The first start makes the prefix and starts wine's services, which stay with the server: with
# their output nowhere, so that they hold no test's output open. The tests themselves say whether
# wine works.
wine cmd /c exit >/dev/null 2>&1 || true

if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "test-windows: building GoogleTest for Windows"
    quietly "configuring GoogleTest" cmake -S "$GTEST_SOURCES" -B "$build/googletest-build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib
    quietly "building GoogleTest" cmake --build "$build/googletest-build" -j "$jobs"
    quietly "installing GoogleTest" cmake --install "$build/googletest-build"
fi

# The emulator lets gtest_discover_tests list the tests at build time and ctest run them.
bash "$repo/scripts/build-windows.sh" -DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" -DCMAKE_FIND_ROOT_PATH="/usr/x86_64-w64-mingw32;$gtest_prefix"

# The tests that printed nothing at all: under load, and most of all with a prefix just made, wine
# now and then fails to start a program, which then neither runs nor says anything.
silent_tests() {
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = substr($0, index($0, "Testing: ") + 9) }
         /^Output:$/ { getline; output = 1; empty = 1; next }
         output && /^<end of output>$/ { if (empty) print name; output = 0; next }
         output { empty = 0 }' "$build/Testing/Temporary/LastTest.log" | sort -u
}

if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" >"$work/ctest.log" 2>&1; then
    cut -d: -f2- "$build/Testing/Temporary/LastTestsFailed.log" | sort -u >"$work/failed"
    silent_tests >"$work/silent"
    # A test that failed with something to say has failed; one that never started runs again,
    # alone, and must pass then.
    if [ -n "$(comm -23 "$work/failed" "$work/silent")" ]; then
        cat "$work/ctest.log" >&2
        fail "tests under wine"
    fi
    echo "test-windows: $(wc -l <"$work/failed") tests printed nothing (wine did not start them); once more, one at a time:"
    sed 's/^/  /' "$work/failed"
    if ! ctest --test-dir "$build" --output-on-failure --rerun-failed >"$work/rerun.log" 2>&1; then
        cat "$work/ctest.log" "$work/rerun.log" >&2
        fail "tests under wine"
    fi
fi
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$work/ctest.log") ||
    fail "no ctest summary in its output"
total=${summary##* out of }
[ "$total" -gt 0 ] || fail "ctest ran no test"
grep -E '^Total Test time' "$work/ctest.log" || true
echo "test-windows: $summary, in ${SECONDS}s"
echo "windows: $total passed, 0 failed"
