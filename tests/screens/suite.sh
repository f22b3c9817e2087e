#!/usr/bin/env bash
# The screens suite: the driver's "screens" cases on virtual screens of the sizes users have, and
# inside a Wine virtual desktop whose size a case changes while the program runs.
#   suite.sh E2E_DRIVER.exe
# Run by tests/wine/suite.sh (qp_wine_test), which gives it a Wine prefix and a 1920x1200 display of
# its own and ends everything under QP_SUITE_STATE on every way out. This script adds one Xvfb with
# a screen per smaller size, each with the work area a 40-pixel task bar leaves (published as a
# desktop panel does, _NET_WORKAREA). Wine reads a screen's size and work area when its display
# starts, so each screen gets a Wine session of its own.
set -uo pipefail
driver=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/env.sh"
: "${QP_SUITE_STATE:?runs under tests/wine/suite.sh}"
mkdir -p "$QP_E2E_ARTIFACTS"

# Each smaller screen: its size and the work area left on it (left, top, right, bottom), the task bar
# at the bottom, at the left on the 1280x1024 one.
screens=(
    "1280x720 0,0,1280,680"
    "1280x1024 40,0,1280,1024"
    "1366x768 0,0,1366,728"
)
# The test's own display, without a task bar, also holds the virtual desktop.
large=1920x1200
large_display=$DISPLAY

end_wine() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}
# The Xvfb is found and ended by suite.sh's sweep too, by its process id file, should this script be
# ended first.
own=$QP_SUITE_STATE/screens
mkdir -p "$own"
finish() {
    end_wine
    [ -f "$own/xvfb.pid" ] && kill "$(cat "$own/xvfb.pid")" 2>/dev/null
    rm -f "$own/xvfb.pid"
}
trap finish EXIT
trap 'exit 143' TERM INT

# -noreset: the work areas stay on the screens while no Wine session is connected.
args=()
for i in "${!screens[@]}"; do args+=(-screen "$i" "${screens[$i]%% *}x24"); done
setsid Xvfb -displayfd 3 "${args[@]}" -noreset -nolisten tcp 3>"$own/display.fd" >"$own/xvfb.log" 2>&1 </dev/null &
echo $! >"$own/xvfb.pid"
for _ in $(seq 300); do [ -s "$own/display.fd" ] && break; sleep 0.1; done
n=$(tr -dc 0-9 <"$own/display.fd")
[ -n "$n" ] || { echo "FAILED: could not start Xvfb: $(cat "$own/xvfb.log")"; exit 1; }
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
for i in "${!screens[@]}"; do
    IFS=, read -r left top right bottom <<<"${screens[$i]#* }"
    python3 "$here/workarea.py" ":$n.$i" "$left" "$top" $((right - left)) $((bottom - top)) || exit 1
done

failed=0
# One screen: its display, its size, its work area.
on_screen() {
    echo "=== screen $2, work area $3"
    end_wine
    DISPLAY=$1 QP_SCREEN=$2 QP_SCREEN_WORK=$3 \
        wine "$driver" --test-suite=screens --test-case="on every screen*" --duration=true || failed=1
    end_wine
}
for i in "${!screens[@]}"; do
    on_screen ":$n.$i" "${screens[$i]%% *}" "${screens[$i]#* }"
done
on_screen "$large_display" "$large" "0,0,${large/x/,}"

echo "=== a virtual desktop of $large, resized while the program runs"
result=$QP_SUITE_STATE/desktop-result
rm -f "$result"
# The desktop's starter does not pass the driver's exit code on: the driver writes it to a file.
DISPLAY=$large_display QP_SCREEN=desktop QP_E2E_RESULT_FILE=$result \
    wine explorer "/desktop=QuillmoorScreens,$large" "$(winepath -w "$driver")" \
    --test-suite=screens --test-case="the display changes*" --duration=true
code=$(tr -dc 0-9 <"$result" 2>/dev/null)
[ "$code" = 0 ] || { echo "FAILED: the display change case (exit code: ${code:-none})"; failed=1; }
exit $failed
