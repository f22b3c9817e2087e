#!/usr/bin/env bash
# The screens suite: the driver's "screens" cases on virtual screens of the sizes users have, and
# inside a Wine virtual desktop whose size a case changes while the program runs.
#   suite.sh E2E_DRIVER.exe
# One Xvfb with a screen per size, each with the work area a 40-pixel task bar leaves (published as
# a desktop panel does, _NET_WORKAREA), and a Wine prefix of its own (QP_WINE_STATE, made by
# tests/wine/setup.sh, kept for the next run). Wine reads a screen's size and work area when its
# display starts, so each screen gets a Wine session of its own. The Wine processes and the Xvfb
# are ended on every way out.
set -uo pipefail
driver=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/env.sh"
mkdir -p "$QP_WINE_STATE" "$QP_E2E_ARTIFACTS"

# Each screen: its size and the work area left on it (left, top, right, bottom), a task bar at the
# bottom, at the left of the 1280x1024 one, none on 1920x1200. The last screen also holds the
# virtual desktop.
screens=(
    "1280x720 0,0,1280,680"
    "1280x1024 40,0,1280,1024"
    "1366x768 0,0,1366,728"
    "1920x1200 0,0,1920,1200"
)

end_wine() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}
finish() {
    end_wine
    if [ -f "$QP_WINE_STATE/xvfb.pid" ]; then
        kill "$(cat "$QP_WINE_STATE/xvfb.pid")" 2>/dev/null
        rm -f "$QP_WINE_STATE/xvfb.pid" "$QP_WINE_STATE/display"
    fi
}
trap finish EXIT
trap 'exit 143' TERM INT

# What a run that was stopped may have left.
end_wine
[ -f "$QP_WINE_STATE/xvfb.pid" ] && kill "$(cat "$QP_WINE_STATE/xvfb.pid")" 2>/dev/null
rm -f "$QP_WINE_STATE/xvfb.pid" "$QP_WINE_STATE/display" "$QP_WINE_STATE/display.fd"

# -noreset: the work areas stay on the screens while no Wine session is connected.
args=()
for i in "${!screens[@]}"; do args+=(-screen "$i" "${screens[$i]%% *}x24"); done
setsid Xvfb -displayfd 3 "${args[@]}" -noreset -nolisten tcp 3>"$QP_WINE_STATE/display.fd" \
    >"$QP_WINE_STATE/xvfb.log" 2>&1 </dev/null &
echo $! >"$QP_WINE_STATE/xvfb.pid"
for _ in $(seq 100); do [ -s "$QP_WINE_STATE/display.fd" ] && break; sleep 0.1; done
n=$(tr -dc 0-9 <"$QP_WINE_STATE/display.fd")
[ -n "$n" ] || { echo "could not start Xvfb" >&2; exit 1; }
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
echo ":$n" >"$QP_WINE_STATE/display"
for i in "${!screens[@]}"; do
    IFS=, read -r left top right bottom <<<"${screens[$i]#* }"
    python3 "$here/workarea.py" ":$n.$i" "$left" "$top" $((right - left)) $((bottom - top)) || exit 1
done

# The prefix (made once), on the display just started.
bash "$here/../wine/setup.sh" || exit 1
end_wine

failed=0
for i in "${!screens[@]}"; do
    screen=${screens[$i]%% *}
    echo "=== screen $screen, work area ${screens[$i]#* }"
    DISPLAY=":$n.$i" QP_SCREEN=$screen QP_SCREEN_WORK=${screens[$i]#* } \
        wine "$driver" --test-suite=screens --test-case="on every screen*" --duration=true || failed=1
    end_wine
done

last=$((${#screens[@]} - 1))
echo "=== a virtual desktop on screen ${screens[$last]%% *}, resized while the program runs"
result=$QP_WINE_STATE/desktop-result
rm -f "$result"
# The desktop's starter does not pass the driver's exit code on: the driver writes it to a file.
DISPLAY=":$n.$last" QP_SCREEN=desktop QP_E2E_RESULT_FILE=$result \
    wine explorer "/desktop=QuillmoorScreens,${screens[$last]%% *}" "$(winepath -w "$driver")" \
    --test-suite=screens --test-case="the display changes*" --duration=true
code=$(tr -dc 0-9 <"$result" 2>/dev/null)
[ "$code" = 0 ] || { echo "the display change case failed (exit code: ${code:-none})"; failed=1; }
exit $failed
