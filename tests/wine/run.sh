#!/usr/bin/env bash
# Runs one Windows program of a test under Wine, in the test's own prefix and on its own display
# (inside suite.sh): run.sh PROGRAM.exe [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
wine "$@"
rc=$?
exit $rc
