#!/usr/bin/env bash
# Installs what is missing, builds everything (Windows program and helpers, fuzz targets, native
# core with sanitizers) and runs every test through one ctest run, which ends in its summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

# ctest shows a test's output only once it has ended; in verbose mode it passes each line on as it
# comes, prefixed by the test's number. Of those lines the filter keeps the ones that begin with
# "=== ", which every long suite prints for each step or case it starts, and shows them under the
# test's name, so that no suite stays silent for long; ctest's own verbose notes are dropped. The
# whole output of a failed test still follows its result line.
ctest --preset all -j "$jobs" --verbose "$@" | awk '
    function show(line) { print line; fflush() }
    match($0, /^ *Start +[0-9]+: /) {
        number = $0; sub(/^ *Start +/, "", number); sub(/:.*/, "", number)
        name[number] = substr($0, RSTART + RLENGTH); show($0); afterStart = 1; next
    }
    afterStart && $0 == "" { afterStart = 0; next }
    { afterStart = 0 }
    /^[0-9]+: / {
        number = $0; sub(/:.*/, "", number); text = substr($0, length(number) + 3)
        if (text ~ /^=== /) show("        " name[number] ": " substr(text, 5))
        next
    }
    /^UpdateCTestConfiguration|^Constructing a list of tests|^Done constructing a list of tests/ { next }
    /^Updating test list for fixtures|^Added [0-9]+ tests? to meet fixture|^Checking test dependency graph/ { next }
    /^test [0-9]+$/ { next }
    { show($0) }
'
