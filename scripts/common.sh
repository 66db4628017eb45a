# Shared by the scripts in this folder. The sourcing script sets `script` (its name in messages)
# and `work` (a scratch folder) first.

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
