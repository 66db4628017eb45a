#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a bounded time on a copy of
# its seed corpus, so that the repository stays as it is. Fails when any target finds something;
# the inputs that did are kept in build-fuzz/fuzz-findings/<target>/.
#
# Usage: scripts/run-fuzzers.sh [SECONDS]   (seconds per target: FUZZ_SECONDS, or 60)
# Needs clang++ and clang's libFuzzer and sanitizer runtimes; missing ones are installed with
# apt-get when run as root, and named otherwise.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-${FUZZ_SECONDS:-60}}
# Each target with the longest input it is given. The renderer checks the whole terminal after
# every render, so that a run costs its renders: 1024 bytes still fill and scroll the screen.
targets=(fuzz_key_decoder:4096 fuzz_entry_items:4096 fuzz_number_format:4096 fuzz_line_editor:4096
    fuzz_renderer:1024 fuzz_program:4096 fuzz_score:4096 fuzz_send:4096
    fuzz_wav_reader:4096 fuzz_hearing:4096)

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script="run-fuzzers"
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"

# Command, then the Debian package that provides it.
readonly TOOLS=(cmake:cmake make:make clang++:clang)
missing=()
for tool in "${TOOLS[@]}"; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"

# Debian's clang only recommends the runtimes (libclang-rt-N-dev, N its major version), so a
# program linked as the fuzz targets are tells whether they are there.
links_a_fuzzer() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
        >"$work/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" \
        >"$work/probe.log" 2>&1
}
if ! links_a_fuzzer; then
    install_packages "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
    links_a_fuzzer || fail "clang++ cannot link a libFuzzer program: $(cat "$work/probe.log")"
fi

quietly "configure $build" env CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOPYSPEED_FUZZ=ON -DBUILD_TESTING=OFF
quietly "build" cmake --build "$build" -j "$(nproc)" --target "${targets[@]%%:*}"

failed=0
summary=()
for entry in "${targets[@]}"; do
    target=${entry%%:*}
    max_len=${entry#*:}
    corpus="$work/$target/corpus"
    artifacts="$work/$target/artifacts"
    log="$work/$target/log"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"

    echo "== $target: ${seconds} s"
    status=0
    # -timeout turns an input that runs for seconds (a loop that spins) into a finding.
    (cd "$artifacts" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus") \
        >"$log" 2>&1 || status=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    findings=$(find "$artifacts" -type f | wc -l)
    if [[ $status -ne 0 && $findings -eq 0 ]]; then
        findings=1  # the run stopped without leaving its input
    fi
    summary+=("$target: ${executions:-?} executions, $findings findings")

    if [[ $findings -ne 0 ]]; then
        failed=1
        kept="$build/fuzz-findings/$target"
        rm -rf "$kept"
        mkdir -p "$kept"
        cp "$artifacts/"* "$kept/" 2>/dev/null || true
        cp "$log" "$kept/log"
        grep -E 'property violated|ERROR: |runtime error|SUMMARY' "$log" | head -n 5 || true
        for input in "$artifacts"/*; do
            [[ -f "$input" ]] || continue
            echo "input $(basename "$input"): $(od -An -v -tx1 "$input" | tr -d ' \n')"
        done
        echo "log and inputs kept in $kept"
    fi
done

echo
printf '%s\n' "${summary[@]}"
exit "$failed"
