#!/usr/bin/env bash
# Test fixture: ends whatever the Wine tests of this prefix left running (a test that ran out of
# ctest's limit is killed without a chance to clean up): every test's Wine processes, by its
# prefix's wineserver and its own prefix, and its display, by its process id. The tests' prefixes
# go; the fixture's stays for the next run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/suite-env.sh"
wine_env_end_processes "$QP_WINE_STATE"
for dir in "$QP_WINE_STATE"/suites/*/; do
    [ -d "$dir" ] && wine_env_remove "${dir%/}"
done
exit 0
