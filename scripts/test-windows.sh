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

require_tools x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine tmux:tmux \
    "$GTEST_SOURCES/CMakeLists.txt:googletest"

export WINEPREFIX=$build/wine WINEDEBUG=-all
mkdir -p "$build"
# One wine server for the whole run: each program then starts in a fraction of a second.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# The first start makes the prefix and starts wine's services, which stay with the server: with
# their output nowhere, so that they hold no test's output open. wineboot returns once the
# prefix is made and its services are up, so that no test pays for them. The tests themselves
# say whether wine works.
wine cmd /c exit >/dev/null 2>&1 || true
wine wineboot --init >/dev/null 2>&1 || true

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

# A test that failed in a moment and wrote nothing at all never ran: wine did not start its
# process under the load of the tests beside it (seen once on a fresh machine). Those alone run
# again, one at a time; a test that said anything stands as it failed.
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --output-junit "$work/ctest.xml" \
    >"$work/ctest.log" 2>&1 || status=$?
read_ctest_summary "$work/ctest.log"
if [ "$status" -ne 0 ]; then
    mapfile -t silent < <(python3 - "$work/ctest.xml" <<'PYTHON'
import sys
import xml.etree.ElementTree as ET

for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    failed = case.get("status") == "fail" or case.find("failure") is not None
    output = "".join(case.findtext(tag) or "" for tag in ("system-out", "system-err"))
    if failed and not output.strip() and float(case.get("time", "0")) < 1:
        print(case.get("name"))
PYTHON
    )
    if [ ${#silent[@]} -eq 0 ] || [ "${#silent[@]}" -ne "$ctest_failed" ]; then
        cat "$work/ctest.log" >&2
        fail "tests under wine"
    fi
    echo "test-windows: again, as they wrote nothing: ${silent[*]}"
    pattern=$(printf '^%s$|' "${silent[@]}" | sed 's/[]*+?(){}.\\[]/\\&/g; s/|$//')
    if ! ctest --test-dir "$build" --output-on-failure -R "$pattern" >"$work/rerun.log" 2>&1; then
        cat "$work/ctest.log" "$work/rerun.log" >&2
        fail "tests under wine"
    fi
    ctest_passed=$ctest_total
    ctest_failed=0
fi
grep -E '^Total Test time' "$work/ctest.log" || true
echo "test-windows: $ctest_passed of $ctest_total tests passed, in ${SECONDS}s"
report_tests windows "$ctest_passed" "$ctest_failed"
