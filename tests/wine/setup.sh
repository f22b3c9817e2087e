#!/usr/bin/env bash
# Test fixture: makes the Wine prefix ready from which each Wine test gets a prefix and a display
# of its own (suite.sh). The prefix is made once and reused by later runs in the same build folder
# (the default and the plain one from a prefix made once per machine, below); the tests never run
# in it.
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

# Makes a Wine prefix ready in $1 as the tests need it: wineboot's, with the project's fonts (but
# not in a plain prefix: that one stands for a Wine prefix of a user's own, as wineboot makes it; its
# tests import the download's wine-fonts.reg where they need it) and the registry values below.
# Also run in a locale's prefix made from the default one, whose first start under the locale
# brings it up to the locale (code pages, fonts, international settings).
prepare_prefix() (
    export WINEPREFIX=$1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
        [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no Wine prefix in $WINEPREFIX" >&2; exit 1; }
    fi
    [ -n "${QP_PLAIN_PREFIX:-}" ] || bash "$here/../../scripts/wine-fonts.sh" || exit 1
    # Without a window manager Wine waits about 2 s whenever a window hides; unmanaged windows do not.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || exit 1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || exit 1
    # A crashing program ends at once with its exception code instead of waiting behind Wine's crash
    # dialog, so a test sees the crash as an exit code.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || exit 1
    wineserver -w
)

# The default and the plain prefix are made once per machine, outside the build folders, and each
# build folder's prefix is made from that one, as the tests' prefixes are from the build folder's:
# its program files are hard links, everything else (the registry and the like) a copy of its own.
# Wine never runs in the machine's prefix once it is made. Its name is a digest of what it is made
# from: Wine's version, the versions of the installed Wine and font packages, and this script and
# the fonts' script. When any of them changes, the next set-up makes a new one (and removes the
# older ones of its kind), and each build folder's prefix is made again from it. QP_WINE_CACHE
# names another folder for them.
prefix_key() {
    {
        wine --version
        dpkg-query -W -f '${Package} ${Version}\n' 'wine*' 'libwine*' 'fonts-*' 2>/dev/null || true
        printf 'plain=%s\n' "${QP_PLAIN_PREFIX:-}"
        cat "$here/setup.sh" "$here/../../scripts/wine-fonts.sh"
    } | sha256sum | cut -c1-20
}
key_file=quillmoor-pagewick-prefix.key

# Prints the machine's prefix for the key $1, made first where there is none. Two set-ups that make
# it at the same time each make their own in a folder of its own; the first to finish renames it
# into place, the other removes its own and takes that one.
machine_prefix() {
    local key=$1 root=${QP_WINE_CACHE:-${XDG_CACHE_HOME:-${HOME:?}/.cache}/quillmoor-pagewick/wine-prefixes}
    local kind=${QP_PLAIN_PREFIX:+plain}
    kind=${kind:-default}
    local dir=$root/$kind-$key making old
    if [ ! -f "$dir/prefix/$key_file" ]; then
        mkdir -p "$root"
        # What a set-up killed while making one left.
        find "$root" -mindepth 1 -maxdepth 1 -name '.making-*' -mmin +60 -exec rm -rf {} + 2>/dev/null || true
        making=$(mktemp -d "$root/.making-XXXXXX")
        echo "=== creating the Wine prefix (once per machine and Wine) in $dir" >&2
        if ! prepare_prefix "$making/prefix" >&2; then
            wine_env_end_processes "$making"
            rm -rf "$making"
            return 1
        fi
        echo "$key" >"$making/prefix/$key_file"
        if mv -T "$making" "$dir" 2>/dev/null; then
            for old in "$root/$kind"-*/; do
                [ "${old%/}" = "$dir" ] || rm -rf "${old%/}"
            done
        else
            rm -rf "$making"
        fi
    fi
    echo "$dir/prefix"
}

if [ -z "${QP_WINE_BASE:-}" ]; then
    key=$(prefix_key)
    if [ "$(cat "$WINEPREFIX/$key_file" 2>/dev/null)" != "$key" ]; then
        from=$(machine_prefix "$key")
        echo "=== making the Wine prefix from $from"
        rm -rf "$WINEPREFIX"
        wine_env_copy_prefix "$from" "$WINEPREFIX"
    fi
else
    # Another locale's prefix is made from the default locale's (QP_WINE_BASE, whose fixture comes
    # first), as the tests' prefixes are. A prefix that is no longer made so (the default one was
    # made anew) is made again.
    base=$QP_WINE_BASE/prefix
    probe=drive_c/windows/system32/kernel32.dll
    if [ "$(stat -c %i "$WINEPREFIX/$probe" 2>/dev/null)" != "$(stat -c %i "$base/$probe")" ]; then
        echo "=== making the Wine prefix from $base"
        rm -rf "$WINEPREFIX"
        wine_env_copy_prefix "$base" "$WINEPREFIX"
    fi
    prepare_prefix "$WINEPREFIX"
fi
echo "=== Wine prefix ready: $WINEPREFIX"
