#!/usr/bin/env bash
# Tests what suite.sh promises every Wine test, with real processes:
#   - a test that runs out of its own time is photographed and ended with everything it started
#     under Wine, its display included, and its prefix is removed;
#   - what a test killed from outside (as ctest kills one at its limit, with SIGKILL) leaves running
#     under Wine and its display are ended by the next run of the same test;
#   - while they run, a suite in a prefix of its own passes.
#   isolation_test.sh DRIVER.exe
# Runs in the fixture's environment (QP_WINE_STATE), not inside suite.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/suite-env.sh"
driver=${1:?driver}
program=$QP_WINDOWS_BUILD_DIR/shell/QuillmoorPagewick.exe
work=$QP_WINE_STATE/isolation
artifacts=$work/artifacts
rm -rf "$work"
mkdir -p "$work/folder" "$artifacts"
cp "$program" "$work/folder/"

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# Whether process $1 runs: it exists and has not ended (a zombie has).
running() {
    local state
    state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# The program's processes under the prefix of test folder $1.
programs_of() {
    local p
    for p in $(wine_env_pids "$QP_WINE_STATE/suites/$1/prefix"); do
        tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q 'QuillmoorPagewick\.exe' && echo "$p"
    done
}
# Waits up to 60 s for the program to run in test folder $1 (by the clock: one look may take a
# while on a busy machine).
wait_program() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do [ -n "$(programs_of "$1")" ] && return 0; sleep 0.1; done
    return 1
}

run_suite() {
    local name=$1 limit=$2
    shift 2
    QP_SUITE_STATE=$QP_WINE_STATE/suites/$name QP_TEST_TIMEOUT=$limit QP_E2E_ARTIFACTS=$artifacts \
        "$here/suite.sh" "$@"
}

# Cleans up after this test on every way out, with the same tools it tests.
trap 'for t in isolation-timeout isolation-killed isolation-beside; do wine_env_stop "$QP_WINE_STATE/suites/$t"; done' EXIT

# Ends a process and its children by SIGKILL, as ctest does at a test's limit, parents first, so
# that suite.sh cannot clean up when its command ends; but for the process $2 (the test's
# display): ctest's kill takes the display along, and Wine then ends the prefix's processes by
# itself; whatever outlives a test for any reason is what its next run has to end.
kill_tree() {
    local children child
    children=$(pgrep -P "$1")
    kill -KILL "$1" 2>/dev/null
    for child in $children; do [ "$child" = "${2:-}" ] || kill_tree "$child" "${2:-}"; done
}
# The Xvfb of a running test, by the process id file in its folder.
xvfb_of() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do
        [ -s "$QP_WINE_STATE/suites/$1/display" ] && cat "$QP_WINE_STATE/suites/$1/xvfb.pid" && return 0
        sleep 0.1
    done
    return 1
}
is_xvfb() { { tr '\0' ' ' <"/proc/$1/cmdline"; } 2>/dev/null | grep -q '^Xvfb '; }
# The program started the way the driver starts it (CreateProcess from a Windows program), so that
# it is not a child of the test's own processes.
# "started" is there once start.exe has ended: until then the program is its child, and the kill
# below would take it along.
start_program="wine start /unix '$work/folder/QuillmoorPagewick.exe'; touch '$work/started'; sleep 600"
# Waits up to 60 s for start.exe to have started the program.
wait_started() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do [ -e "$work/started" ] && rm -f "$work/started" && return 0; sleep 0.1; done
    return 1
}

echo "=== a test that runs out of its time is photographed and ended with what it started"
# Its own limit (30 s less) leaves room for Wine to start the program on a busy machine.
limit=75
started=$SECONDS
run_suite isolation-timeout $limit bash -c "$start_program" >"$work/timeout.log" 2>&1 &
suite_pid=$!
xvfb=$(xvfb_of isolation-timeout) || fail "the test's display did not start"
wait_program isolation-timeout && wait_started || fail "the program did not start"
wait "$suite_pid"
rc=$?
cat "$work/timeout.log"
[ $rc -ne 0 ] || fail "the test that ran out of its time passed"
[ $((SECONDS - started)) -lt $limit ] || fail "it took $((SECONDS - started)) s, past its limit of $limit s"
shot=$(sed -n 's/^FAILED: isolation-timeout ran out of its time .*; the screen then: \(.*\.png\)$/\1/p' "$work/timeout.log")
[ -n "$shot" ] && [ -s "$shot" ] || fail "the failure names no screenshot of its display"
[ -z "$(programs_of isolation-timeout)" ] || fail "its program still runs"
[ -n "$xvfb" ] && is_xvfb "$xvfb" && fail "its display (Xvfb $xvfb) still runs"
[ ! -e "$QP_WINE_STATE/suites/isolation-timeout" ] || fail "its folder and prefix remain"

echo "=== what a test killed from outside leaves, its next run ends"
run_suite isolation-killed 300 bash -c "$start_program" >"$work/killed.log" 2>&1 &
suite_pid=$!
xvfb=$(xvfb_of isolation-killed) || fail "the test's display did not start"
wait_program isolation-killed && wait_started || fail "the program did not start"
kill_tree "$suite_pid" "$xvfb"
wait "$suite_pid" 2>/dev/null
leftover=$(wine_env_pids "$QP_WINE_STATE/suites/isolation-killed/prefix")
[ -n "$leftover" ] || fail "no Wine process of the killed test outlived it (then this proves nothing)"
is_xvfb "$xvfb" || fail "the killed test's display did not outlive it (then this proves nothing)"

echo "=== beside them, a suite in a prefix of its own passes"
run_suite isolation-beside 240 "$driver" --test-suite=instructions >"$work/beside.log" 2>&1
rc=$?
grep -Eq 'test cases: *[1-9][0-9]* \| *[1-9][0-9]* passed \| *0 failed' "$work/beside.log" && [ $rc -eq 0 ] ||
    { cat "$work/beside.log"; fail "the suite beside the left processes did not pass (exit code $rc)"; }

echo "=== the next run of the killed test ends what it left"
run_suite isolation-killed 60 true >"$work/next.log" 2>&1 || { cat "$work/next.log"; fail "the next run failed"; }
for p in $leftover; do
    # A process that has been killed may take a moment to end; once ended it may stay a zombie until
    # whoever adopted it waits for it (kill -0 would still find it): that is not running.
    end=$((SECONDS + 10))
    while running "$p" && [ $SECONDS -lt $end ]; do sleep 0.1; done
    if running "$p"; then fail "the Wine process $p the killed test left still runs"; fi
done
[ -n "$xvfb" ] && is_xvfb "$xvfb" && fail "the killed test's display (Xvfb $xvfb) still runs"

[ "$failed" -eq 0 ] && echo "isolation: passed"
exit "$failed"
