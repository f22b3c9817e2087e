#!/usr/bin/env bash
# Installs what is missing, builds everything (Windows program and helpers, fuzz targets, native
# core with sanitizers) and runs every test through one ctest run, which ends in its summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

# ctest shows a test's output only once it has ended; in verbose mode it passes each line on as it
# comes, prefixed by the test's number. Of those lines this filter keeps the ones that begin with
# "=== ", which every long suite prints for each step or case it starts, and shows them under the
# test's name, so that no suite stays silent for long; ctest's own verbose notes are dropped. The
# whole output of a failed test still follows its result line. Bash reads the pipe line by line,
# where awk would wait for a full buffer.
progress_filter() {
    local line after_start=
    local -A name=()
    while IFS= read -r line; do
        if [[ $line =~ ^\ *Start\ +([0-9]+):\ (.*)$ ]]; then
            name[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
            printf '%s\n' "$line"
            after_start=1
            continue
        fi
        [ -n "$after_start" ] && [ -z "$line" ] && { after_start=; continue; }
        after_start=
        if [[ $line =~ ^([0-9]+):(\ (.*))?$ ]]; then
            [[ ${BASH_REMATCH[3]} == "=== "* ]] &&
                printf '        %s: %s\n' "${name[${BASH_REMATCH[1]}]:-}" "${BASH_REMATCH[3]#=== }"
            continue
        fi
        case $line in
        UpdateCTestConfiguration* | "Constructing a list of tests" | "Done constructing a list of tests") continue ;;
        "Updating test list for fixtures" | "Added "*" to meet fixture requirements") continue ;;
        "Checking test dependency graph"* | "test "[0-9]*) continue ;;
        esac
        printf '%s\n' "$line"
    done
}
ctest --preset all -j "$jobs" --verbose "$@" | progress_filter
