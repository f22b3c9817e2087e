#!/usr/bin/env bash
# Test fixture: makes the Wine prefix ready from which each Wine test gets a prefix and a display
# of its own (suite.sh). The prefix is created once and reused by later runs in the same build
# folder; the tests never run in it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/suite-env.sh"
# No display: nothing is drawn here, and the tests bring displays of their own.
unset DISPLAY
mkdir -p "$QP_WINE_STATE"

# The locale, made from the locales package's sources (no download) into the state folder.
if [ "$QP_LOCALE" != C.UTF-8 ] && [ ! -d "$QP_WINE_STATE/locale/$QP_LOCALE" ]; then
    mkdir -p "$QP_WINE_STATE/locale"
    # "ja_JP.UTF-8" is made from the ja_JP definition and the UTF-8 character map.
    localedef -i "${QP_LOCALE%%.*}" -f "${QP_LOCALE#*.}" "$QP_WINE_STATE/locale/$QP_LOCALE" ||
        { echo "could not make the locale $QP_LOCALE" >&2; exit 1; }
    source "$here/env.sh"
fi

# What an earlier run left (a test ended by ctest with SIGKILL, say) is ended first: every test's
# prefix and display under suites/, by their wineservers and process ids.
wine_env_end_processes "$QP_WINE_STATE"
for dir in "$QP_WINE_STATE"/suites/*/; do
    [ -d "$dir" ] && wine_env_remove "${dir%/}"
done
rm -f "$QP_WINE_STATE/display" "$QP_WINE_STATE/display.fd"

# Another locale's prefix is made from the default locale's (QP_WINE_BASE, whose fixture comes
# first), as the tests' prefixes are: its program files are hard links, the registry its own, which
# Wine brings up to the locale at the first start under it (code pages, fonts, international
# settings). A prefix that is no longer made so (the default one was made anew) is made again.
base=${QP_WINE_BASE:-}/prefix
probe=drive_c/windows/system32/kernel32.dll
if [ -n "${QP_WINE_BASE:-}" ] && [ -f "$base/system.reg" ] &&
    [ "$(stat -c %i "$WINEPREFIX/$probe" 2>/dev/null)" != "$(stat -c %i "$base/$probe")" ]; then
    echo "=== making the Wine prefix from $base"
    rm -rf "$WINEPREFIX"
    wine_env_copy_prefix "$base" "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "=== creating the Wine prefix (once per build folder)"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
fi
# The project's fonts, but not in a plain prefix: that one stands for a Wine prefix of a user's own,
# as wineboot makes it (its tests import the download's wine-fonts.reg where they need it).
[ -n "${QP_PLAIN_PREFIX:-}" ] || bash "$here/../../scripts/wine-fonts.sh"
# Without a window manager Wine waits about 2 s whenever a window hides; unmanaged windows do not.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
# A crashing program ends at once with its exception code instead of waiting behind Wine's crash
# dialog, so a test sees the crash as an exit code.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
echo "=== Wine prefix ready: $WINEPREFIX"
