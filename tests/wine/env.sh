# Sourced by the Wine test scripts: one Wine prefix and one virtual display per build folder.
# QP_WINE_STATE is the folder that holds them (set by ctest; defaults to ./wine-state).
: "${QP_WINE_STATE:=$PWD/wine-state}"
export QP_WINE_STATE
export WINEPREFIX="$QP_WINE_STATE/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The ANSI code page follows the locale; C.UTF-8 gives 1252 and UTF-8 names on the Linux side.
export LC_ALL=C.UTF-8
export WINEARCH=win64
if [ -f "$QP_WINE_STATE/display" ]; then
    DISPLAY=$(cat "$QP_WINE_STATE/display")
    export DISPLAY
fi
