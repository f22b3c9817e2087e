#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine from its program folder,
# which lives outside the build tree so that the notes survive a rebuild:
#   $QP_PROGRAM_FOLDER, by default ~/QuillmoorPagewick
# A later start reuses the folder and its notes; only the program file is replaced.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target QuillmoorPagewick -j "$(nproc 2>/dev/null || echo 2)"

folder=${QP_PROGRAM_FOLDER:-$HOME/QuillmoorPagewick}
mkdir -p "$folder"
cp build/windows/shell/QuillmoorPagewick.exe "$folder/"
echo "Program folder: $folder (notedata.dat, notepages.dat and the backups live here)"

export WINEPREFIX=${WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/quillmoor-pagewick/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
[ -f "$WINEPREFIX/system.reg" ] || { echo "Preparing Wine (first start only)..."; wineboot -i >/dev/null 2>&1 || true; wineserver -w; }
bash scripts/wine-fonts.sh

xvfb_pid=
cleanup() {
    [ -n "${wine_pid:-}" ] && kill "$wine_pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 20 80); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        export DISPLAY=":$n"
        break
    done
    echo "No display found: started a virtual one (Xvfb) on $DISPLAY. Press Ctrl+C to stop."
fi

cd "$folder"
wine "$folder/QuillmoorPagewick.exe" &
wine_pid=$!
wait "$wine_pid" || true
