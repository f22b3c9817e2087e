#!/usr/bin/env bash
# Runs one Windows program of the tests under Wine on the test display: run.sh PROGRAM.exe [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
wine "$@"
rc=$?
exit $rc
