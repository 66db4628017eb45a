#!/usr/bin/env bash
# Cross-builds the project for aarch64 and runs every unit test under qemu, to show that the
# exact arithmetic gives the same results off x86-64 (where long double is a different type).
# When a host build of the tests is at hand, each test program's whole output is also compared
# between the two machines.
#
# Usage (as root, for the installs): scripts/cross-aarch64.sh [build-folder [host-build-folder]]
# The build folder defaults to build-aarch64 in the repository, the host build to build; the
# comparison is skipped when the host build has no tests. Missing tools are installed with
# apt-get, GoogleTest is built for aarch64 once inside the build folder. Quiet on success apart
# from a short summary.
set -euo pipefail

readonly SYSROOT=/usr/aarch64-linux-gnu
readonly GTEST_SOURCES=/usr/src/googletest

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-aarch64}")
host_build=$(realpath -m "${2:-$repo/build}")
toolchain=$repo/cmake/aarch64-linux-gnu.cmake
gtest_prefix=$build/googletest
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script="cross-aarch64"
# shellcheck source=scripts/common.sh
source "$repo/scripts/common.sh"

machine_of() {
    readelf -h "$1" | sed -n 's/^ *Machine: *//p'
}

require_tools aarch64-linux-gnu-g++:g++-aarch64-linux-gnu qemu-aarch64:qemu-user \
    "$GTEST_SOURCES/CMakeLists.txt:googletest"

if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "cross-aarch64: building GoogleTest for aarch64"
    quietly "configuring GoogleTest" cmake -S "$GTEST_SOURCES" -B "$build/googletest-build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DCMAKE_INSTALL_LIBDIR=lib
    quietly "building GoogleTest" cmake --build "$build/googletest-build" -j "$jobs"
    quietly "installing GoogleTest" cmake --install "$build/googletest-build"
fi

# The emulator lets gtest_discover_tests list the tests at build time and ctest run them. Built as
# a release, with warnings as errors, as the native tests are.
quietly "configuring" cmake -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCOPYSPEED_WERROR=ON \
    -DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR="qemu-aarch64;-L;$SYSROOT" \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
quietly "building" cmake --build "$build" -j "$jobs"

find_tests() {
    find "$1/tests" -maxdepth 1 -type f -name '*_test' -perm -u+x | sort
}

mapfile -t test_programs < <(find_tests "$build")
[ ${#test_programs[@]} -gt 0 ] || fail "no unit test programs in $build/tests"
for program in "$build/copyspeed" "${test_programs[@]}"; do
    machine=$(machine_of "$program")
    [ "$machine" = AArch64 ] || fail "$program is built for '$machine', not AArch64"
done
if command -v file >/dev/null; then
    described=$(file -b "$build/copyspeed" | cut -d, -f1-2)
else
    described=$(readelf -h "$build/copyspeed" | sed -n 's/^ *Class: *//p') AArch64
fi
echo "cross-aarch64: copyspeed and ${#test_programs[@]} unit test programs are $described"

# Only the tests under tests/ are unit tests: the process and end-to-end tests run the program
# on the host.
if ! ctest --test-dir "$build/tests" --output-on-failure -j "$jobs" >"$work/ctest.log" 2>&1; then
    cat "$work/ctest.log" >&2
    fail "unit tests under qemu"
fi
read_ctest_summary "$work/ctest.log"
grep -E '^Total Test time' "$work/ctest.log" || true

if [ -d "$host_build/tests" ]; then
    host_machine=$(machine_of "$(find_tests "$host_build" | head -n 1)" 2>/dev/null) ||
        host_machine="the host"
    compared=0
    differing=()
    for program in "${test_programs[@]}"; do
        name=$(basename "$program")
        host_program=$host_build/tests/$name
        [ -x "$host_program" ] || fail "$host_program is missing: is the host build up to date?"
        # The first line names the path gtest_main was built from, which differs between the two.
        (cd "$host_build/tests" && "$host_program" --gtest_print_time=0 --gtest_color=no 2>&1;
            echo "exit $?") | grep -v '^Running main() from' >"$work/$name.host" || true
        (cd "$build/tests" && qemu-aarch64 -L "$SYSROOT" "$program" --gtest_print_time=0 \
            --gtest_color=no 2>&1; echo "exit $?") |
            grep -v '^Running main() from' >"$work/$name.aarch64" || true
        if ! diff -u --label "$name ($host_machine)" --label "$name (AArch64)" \
            "$work/$name.host" "$work/$name.aarch64"; then
            differing+=("$name")
        fi
        compared=$((compared + 1))
    done
    [ ${#differing[@]} -eq 0 ] ||
        fail "output differs from $host_build (rebuild it if stale): ${differing[*]}"
    echo "cross-aarch64: the output of all $compared unit test programs is the same on" \
        "$host_machine and AArch64"
else
    echo "cross-aarch64: no host build in $host_build; skipped comparing outputs with it"
fi

echo "cross-aarch64: $ctest_passed of $ctest_total tests passed, in ${SECONDS}s"
report_tests aarch64 "$ctest_passed" "$ctest_failed"
