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

# The images the README shows (`![...](docs/NAME.png)`), one path a line relative to the README:
# wherever the README is shipped they are shipped beside it under the same paths.
readme_images() {
    grep -o '!\[[^]]*\](docs/[^)]*)' "$1" | sed 's/.*](\(.*\))$/\1/' | sort -u
}
