#!/usr/bin/env bash
# Test fixture: starts the virtual display the Wine tests draw on and makes the Wine prefix ready.
# The prefix is created once and reused by later runs in the same build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
mkdir -p "$QP_WINE_STATE"

# The locale, made from the locales package's sources (no download) into the state folder.
if [ "$QP_LOCALE" != C.UTF-8 ] && [ ! -d "$QP_WINE_STATE/locale/$QP_LOCALE" ]; then
    mkdir -p "$QP_WINE_STATE/locale"
    # "ja_JP.UTF-8" is made from the ja_JP definition and the UTF-8 character map.
    localedef -i "${QP_LOCALE%%.*}" -f "${QP_LOCALE#*.}" "$QP_WINE_STATE/locale/$QP_LOCALE" ||
        { echo "could not make the locale $QP_LOCALE" >&2; exit 1; }
    source "$here/env.sh"
fi

# A display of our own, also when the developer has one: real mouse and keyboard input in the
# tests must not meet the developer's pointer, and their windows must not pop up on the desktop.
if [ -f "$QP_WINE_STATE/xvfb.pid" ] && kill -0 "$(cat "$QP_WINE_STATE/xvfb.pid")" 2>/dev/null; then
    :
else
    # Xvfb picks a free display number itself and writes it to the file: several of these set-ups
    # (one per locale) start at the same time, and a number chosen here could be taken meanwhile.
    rm -f "$QP_WINE_STATE/display" "$QP_WINE_STATE/display.fd"
    setsid Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$QP_WINE_STATE/display.fd" \
        >"$QP_WINE_STATE/xvfb.log" 2>&1 < /dev/null &
    echo $! >"$QP_WINE_STATE/xvfb.pid"
    for _ in $(seq 100); do [ -s "$QP_WINE_STATE/display.fd" ] && break; sleep 0.1; done
    n=$(tr -dc 0-9 <"$QP_WINE_STATE/display.fd")
    if [ -n "$n" ]; then
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        [ -e "/tmp/.X11-unix/X$n" ] && echo ":$n" >"$QP_WINE_STATE/display"
    fi
fi
[ -f "$QP_WINE_STATE/display" ] || { echo "could not start Xvfb" >&2; exit 1; }
export DISPLAY=$(cat "$QP_WINE_STATE/display")
echo "=== virtual display $DISPLAY"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "=== creating the Wine prefix (once per build folder)"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
fi
# Without a window manager Wine waits about 2 s whenever a window hides; unmanaged windows do not.
bash "$here/../../scripts/wine-fonts.sh"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
# A crashing program ends at once with its exception code instead of waiting behind Wine's crash
# dialog, so a test sees the crash as an exit code.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
echo "=== Wine prefix ready: $WINEPREFIX"
