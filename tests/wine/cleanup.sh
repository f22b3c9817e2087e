#!/usr/bin/env bash
# Test fixture: ends every Wine process of the test prefix and the virtual display.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
if [ -f "$QP_WINE_STATE/xvfb.pid" ]; then
    kill "$(cat "$QP_WINE_STATE/xvfb.pid")" 2>/dev/null || true
    rm -f "$QP_WINE_STATE/xvfb.pid" "$QP_WINE_STATE/display"
fi
exit 0
