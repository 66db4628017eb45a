#!/usr/bin/env bash
# The browser edition: scripts/build-web.sh, the stream-mode tests against the node build, and
# every browser test (browser_tests/*.test.mjs) in headless Chromium, against the native build
# in build/ where a test compares with it. The benchmarks beside them assert nothing and are not
# run here (see the README).
#
# Usage, from the repository's root, after scripts/test-native.sh: scripts/test-web.sh
# Missing tools are installed with apt-get, which needs root.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
script="browser"
mkdir -p build-web
work=$root/build-web
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"

# sox writes the FLAC, Ogg and MP3 files that the score page's hearing is tested on.
require_tools em++:emscripten chromium:chromium node:nodejs npm:npm python3:python3 tidy:tidy \
    pdftotext:poppler-utils sox:sox /usr/share/doc/libsox-fmt-base/copyright:libsox-fmt-base \
    /usr/share/doc/libsox-fmt-mp3/copyright:libsox-fmt-mp3
bash scripts/build-web.sh
# The browser tests' own tools (puppeteer-core, axe-core) as their lock file pins them.
quietly "npm ci" npm ci --prefix browser_tests --no-audit --no-fund

passed=0
failed=0
# A module of process_tests/ against the wasm builds, with the environment given first.
# unittest's last lines: "Ran N tests in ...", then "OK" or "FAILED", with the failures, errors
# and skipped tests counted in brackets.
python_tests() {
    local module=$1 log=$work/python-test.log status=0 ran bad=0 skipped=0 count
    shift
    env "$@" PYTHONDONTWRITEBYTECODE=1 python3 -m "$module" 2>&1 | tee "$log" || status=$?
    ran=$(sed -n 's/^Ran \([0-9]*\) tests\{0,1\} in.*/\1/p' "$log")
    [ -n "$ran" ] || fail "no count from $module"
    for count in $(grep -E '^(OK|FAILED) \(' "$log" | grep -oE '[a-z]+=[0-9]+'); do
        case $count in
            skipped=*) skipped=$((skipped + ${count#*=})) ;;
            *) bad=$((bad + ${count#*=})) ;;
        esac
    done
    [ "$status" -eq 0 ] || [ "$bad" -gt 0 ] || bad=1
    passed=$((passed + ran - bad - skipped))
    failed=$((failed + bad))
}

python_tests process_tests.stream_mode_test COPYSPEED=build-web/copyspeed-stream.js
python_tests process_tests.send_test COPYSPEED_SEND=build-web/copyspeed-send.js
python_tests process_tests.send_editions_test COPYSPEED_SEND=build-web/copyspeed-send.js \
    COPYSPEED_SEND_REFERENCE=build/copyspeed-send
python_tests process_tests.listen_test COPYSPEED_LISTEN=build-web/copyspeed-listen.js \
    COPYSPEED_SEND=build/copyspeed-send

for test in browser_tests/*.test.mjs; do
    status=0
    COPYSPEED=build/copyspeed COPYSPEED_SCORE=build/copyspeed-score COPYSPEED_SEND=build/copyspeed-send \
        COPYSPEED_LISTEN=build/copyspeed-listen \
        node --test "$test" 2>&1 |
        tee "$work/node-test.log" || status=$?
    pass=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$work/node-test.log")
    fails=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$work/node-test.log")
    [ -n "$pass" ] && [ -n "$fails" ] || fail "no counts from $test"
    [ "$status" -eq 0 ] || [ "$fails" -gt 0 ] || fails=1
    passed=$((passed + pass))
    failed=$((failed + fails))
done

report_tests browser "$passed" "$failed"
[ "$failed" -eq 0 ] || fail "browser tests"
