# shellcheck shell=bash
# Shared by the scripts in this folder. The sourcing script sets `script` (its name in messages)
# and `work` (a scratch folder) first.
script=${script:?the sourcing script sets script first}
work=${work:?the sourcing script sets work first}

fail() {
    echo "$script: FAILED: $*" >&2
    exit 1
}

# Prints a step's log and fails when the command does not succeed.
quietly() {
    local what=$1
    shift
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        fail "$what"
    fi
}

# Installs the Debian packages named, which needs root; without root it fails and names them.
install_packages() {
    [ "$(id -u)" = 0 ] || fail "missing $*; run as root to install them, or: sudo apt-get install $*"
    echo "$script: installing $*"
    export DEBIAN_FRONTEND=noninteractive
    quietly "apt-get update" apt-get -qq update
    quietly "apt-get install $*" apt-get -qq install -y --no-install-recommends "$@"
}

# Installs what is missing of TOOL:PACKAGE pairs: TOOL is a command, or a path that must exist
# (a source folder), and PACKAGE the Debian package that brings it.
require_tools() {
    local pair tool missing=()
    for pair in "$@"; do
        tool=${pair%%:*}
        if [[ $tool == /* ]]; then
            [ -e "$tool" ] || missing+=("${pair#*:}")
        else
            command -v "$tool" >/dev/null || missing+=("${pair#*:}")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
        install_packages "${missing[@]}"
    fi
}

# The counts of ctest's summary line in LOG ("100% tests passed, 0 tests failed out of 488"),
# as ctest_passed, ctest_failed and ctest_total; fails when there is none or no test ran.
read_ctest_summary() {
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1) ||
        fail "no ctest summary in $1"
    ctest_total=${summary##* out of }
    ctest_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    ctest_passed=$((ctest_total - ctest_failed))
    [ "$ctest_total" -gt 0 ] || fail "ctest ran no test"
}

# "NAME: P passed, F failed", and the same counts added to the run's tally (the file
# COPYSPEED_TALLY names, when .ci/run sets it) for its last line.
report_tests() {
    echo "$1: $2 passed, $3 failed"
    if [ -n "${COPYSPEED_TALLY:-}" ]; then
        echo "$1 $2 $3" >>"$COPYSPEED_TALLY"
    fi
}

# The images the README shows (`![...](docs/NAME.png)`), one path a line relative to the README:
# wherever the README is shipped they are shipped beside it under the same paths.
readme_images() {
    grep -o '!\[[^]]*\](docs/[^)]*)' "$1" | sed 's/.*](\(.*\))$/\1/' | sort -u
}
