#!/usr/bin/env bash
# Installs what is missing, builds everything (Windows program and helpers, fuzz targets, native
# core with sanitizers) and runs every test through one ctest run, which ends in its summary.
#
#   test.sh [CTEST OPTIONS...]   everything; options such as -R '^e2e.search$' go to ctest
#   test.sh --quick              the contributor's loop: builds only what it needs and runs the
#                                tests labelled "quick" (the native core tests and one short
#                                end-to-end suite), in a few minutes
set -euo pipefail
cd "$(dirname "$0")/.."

preset=all
if [ "${1:-}" = --quick ]; then
    shift
    preset=quick
fi

bash scripts/deps.sh
jobs=${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ $preset = quick ]; then
    # The driver that holds only the suite "main" brings the program and the DLLs its cases plant
    # along. They build unoptimised, in build folders of their own (build/windows-quick and
    # build/native-quick), so that the shipped program's build and the full test run stay as they
    # are: most of the Windows build's time goes into the optimiser. The native core tests build
    # beside it at a lower priority, and go on building in the test run, beside the end-to-end
    # suite, which leaves much of the machine idle while it waits for the program's windows: the
    # run's set-up build.core_tests waits for that build (by the build folder's lock) and then
    # builds whatever is left.
    cmake --preset windows-quick >/dev/null
    cmake --preset native-quick >/dev/null
    export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
    nice -n 10 flock build/native-quick/build.lock cmake --build --preset native-quick --target core_tests \
        >build/native-quick/quick-build.log 2>&1 &
    cmake --build --preset windows-quick -j "$jobs" --target e2e_driver_main || { wait; exit 1; }
else
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$jobs"
fi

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
# ctest's error lines go through the same filter, so that they keep their place after the summary.
ctest --preset $preset -j "$jobs" --verbose "$@" 2>&1 | progress_filter
