#!/usr/bin/env bash
# Runs one Wine test in a Wine prefix and on a virtual display of its own (suite-env.sh), in the
# folder QP_SUITE_STATE (set by qp_wine_test: $QP_WINE_STATE/suites/<test>):
#   suite.sh PROGRAM.exe [ARGS...]   a Windows program, under Wine
#   suite.sh COMMAND [ARGS...]       a script, which runs Windows programs with run.sh
#
# Whatever the test started ends with it, on every way out: when the command ends or crashes, and
# when it runs out of its time. ctest ends a test that runs out of its limit with SIGKILL, which no
# clean-up survives, so the command gets a limit of its own (QP_TEST_TIMEOUT, the ctest limit, less
# a margin) and is ended by this script, which then photographs the display, ends every process of
# the prefix and the display and removes the prefix. Should even this script be killed, the next
# run of the same test and the fixture's clean-up (cleanup.sh) end what it left, by the prefix's
# wineserver and the display's process id.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/suite-env.sh"
: "${QP_SUITE_STATE:?names the folder of the test}"
export QP_SUITE_STATE

name=$(basename "$QP_SUITE_STATE")
artifacts=${QP_E2E_ARTIFACTS:-$QP_SUITE_STATE/../artifacts}
limit=${QP_TEST_TIMEOUT:-300}
# Room for the clean-up below before ctest's own limit.
own_limit=$((limit - 30))

stopped=
stop() {
    [ -n "$stopped" ] && return
    stopped=1
    wine_env_stop "$QP_SUITE_STATE"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

wine_env_start "$QP_SUITE_STATE" || { echo "FAILED: could not set up the test's Wine prefix and display"; exit 1; }
echo "=== own Wine prefix $WINEPREFIX, display $DISPLAY"

if [[ $1 == *.exe ]]; then
    command=(wine "$@")
else
    command=("$@")
fi
# In a session and process group of its own, so that its whole tree can be ended at its limit.
setsid "${command[@]}" &
command_pid=$!
# The watchdog: at the limit it photographs the display as it is (the window that did not close,
# the question nobody answered), then ends the command; what the command started under Wine ends
# with the prefix below.
(
    for ((i = 0; i < own_limit; i++)); do sleep 1; done
    mkdir -p "$artifacts"
    shot=$artifacts/$name-timed-out.png
    import -display "$DISPLAY" -window root "$shot" 2>/dev/null || shot="(no screenshot could be taken)"
    echo "FAILED: $name ran out of its time ($own_limit s of its limit of $limit s); the screen then: $shot"
    kill -TERM -- "-$command_pid" 2>/dev/null
    sleep 5
    kill -KILL -- "-$command_pid" 2>/dev/null
) &
watchdog=$!
wait "$command_pid"
rc=$?
kill "$watchdog" 2>/dev/null
wait "$watchdog" 2>/dev/null
# A command that ends early, a crash say, may leave no line of its own to tell why.
[ $rc = 0 ] || echo "=== $name: its command ended with exit code $rc"
exit $rc
