#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and the benchmark, and runs the benchmark
# under Wine in a Wine prefix and on a virtual display of its own, then prints its table:
#   bash scripts/bench.sh [WORD...]    (only the rows whose measurement name holds a WORD, e.g. save)
# Build folder: $QP_BENCH_BUILD_DIR, by default build/windows (the Windows preset's).
# Exit code: 0, or 2 when a measurement found its own results wrong.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=${QP_BENCH_BUILD_DIR:-build/windows}
case $build in /*) ;; *) build=$PWD/$build ;; esac

cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" --target qp_bench QuillmoorPagewick QuillmoorPagewick_nowatch -j "$jobs" >/dev/null

# A prefix of its own: a copy of the program that a developer runs in another prefix would hold
# the single-instance mutex, and the tests' prefix may be in use by a test run.
export QP_WINE_STATE=${QP_WINE_STATE:-$build/bench-wine}
root=$PWD
source tests/wine/env.sh
source tests/wine/suite-env.sh
# The set-up makes the prefix ready; the benchmark runs in a prefix and on a display of its own
# made from it, as each Wine test does.
trap 'wine_env_stop "$QP_WINE_STATE/suites/bench"; bash "$root/tests/wine/cleanup.sh" >/dev/null 2>&1 || true' EXIT
bash tests/wine/setup.sh >/dev/null
wine_env_start "$QP_WINE_STATE/suites/bench" >/dev/null

cd "$build"
status=0
wine bench/qp_bench.exe "$@" || status=$?
exit "$status"
