#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine from its program folder,
# which lives outside the build tree so that the notes survive a rebuild:
#   $QP_PROGRAM_FOLDER, by default ~/QuillmoorPagewick
# A later start reuses the folder and its notes; only the program file and its README are replaced.
#
# Without a display (DISPLAY unset) it starts a virtual one (Xvfb) and lets Wine draw the windows'
# title bars and close boxes, since no window manager does there. Ctrl+C (SIGINT or SIGTERM) asks
# the program to close through its window, as the close box does, so that it offers to save; a
# second Ctrl+C ends it at once. Exit code: the program's (0 for a normal close), 130 after a
# second Ctrl+C. Whatever the command started is stopped before it returns, but for the prefix's
# Wine processes while another run's program still uses them.
#
#   run.sh --desktop-entry          builds the program and puts it into the desktop's application
#                                   menu (scripts/desktop-entry.sh), then exits
#   run.sh --remove-desktop-entry   takes the menu entry and its icons away again
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
"" | --desktop-entry) ;;
--remove-desktop-entry) exec bash scripts/desktop-entry.sh remove ;;
*)
    echo "usage: bash scripts/run.sh [--desktop-entry | --remove-desktop-entry]" >&2
    exit 2
    ;;
esac

bash scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target QuillmoorPagewick -j "${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# The menu starts this command without a terminal: the program is built now, where a failure shows.
if [ "${1:-}" = --desktop-entry ]; then exec bash scripts/desktop-entry.sh write; fi

folder=${QP_PROGRAM_FOLDER:-$HOME/QuillmoorPagewick}
mkdir -p "$folder"
# A file in use is never written in place: Wine maps the program file, and a copy over it changes
# the pages that a copy already running (a second start) has yet to read, which then ends it. A new
# build goes in beside the old file and takes its name in one step.
install_file() {
    cmp -s "$1" "$2" && return 0
    cp "$1" "$2.new" && mv -f "$2.new" "$2"
}
install_file build/windows/shell/QuillmoorPagewick.exe "$folder/QuillmoorPagewick.exe"
install_file docs/README.txt "$folder/README.txt"
echo "Program folder: $folder (notedata.dat, notepages.dat and the backups live here)"

xvfb_pid=
wine_used=
wine_pid=
# Lists the processes of this Wine prefix whose first argument is the program file's path,
# with "own" or "other": started by this run (they carry QP_RUN=<this shell's pid>) or by another
# run of this command in the same prefix (from the menu and again, say).
programs_in_prefix() {
    local p environ
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$p/cmdline" | head -n 1 | grep -q '[\\/]QuillmoorPagewick\.exe$' || continue
        environ=$(tr '\0' '\n' 2>/dev/null <"$p/environ") || continue
        grep -qxF "WINEPREFIX=$WINEPREFIX" <<<"$environ" || continue
        if grep -qxF "QP_RUN=$$" <<<"$environ"; then echo "${p#/proc/} own"; else echo "${p#/proc/} other"; fi
    done
}
# Runs on every ending: nothing of this run stays behind. Each step may find its process gone. The
# prefix's Wine processes are stopped only when no other run's program uses them: a second start,
# which only says that the program is running already, must not end the first copy with its text.
cleanup() {
    # A further Ctrl+C must not cut the clean-up short.
    trap '' INT TERM
    if [ -n "$wine_pid" ]; then kill "$wine_pid" 2>/dev/null || true; fi
    local programs=
    if [ -n "$wine_used" ]; then programs=$(programs_in_prefix); fi
    if grep -q ' other$' <<<"$programs"; then
        sed -n 's/ own$//p' <<<"$programs" | xargs -r kill -KILL 2>/dev/null || true
        wine_used=
    fi
    if [ -n "$wine_used" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT
# Until the program runs, Ctrl+C simply stops the command.
trap 'exit 130' INT TERM

# The display comes first: Wine's desktop process, started by the first Wine command, keeps the
# display it found for as long as the prefix's Wine processes run.
own_display=
if [ -z "${DISPLAY:-}" ]; then
    # Xvfb takes the first free display number itself and tells it: a number looked for here could
    # be taken by another display starting at the same moment. A session of its own: the
    # terminal's Ctrl+C goes to this script alone, which decides.
    number_file=$(mktemp)
    setsid Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 </dev/null &
    xvfb_pid=$!
    for _ in $(seq 300); do [ -s "$number_file" ] && break; sleep 0.1; done
    n=$(tr -dc 0-9 <"$number_file")
    rm -f "$number_file"
    [ -n "$n" ] || { echo "Could not start a virtual display (Xvfb)." >&2; exit 1; }
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    own_display=1
    echo "No display (DISPLAY is not set): the program's window is on a virtual display (Xvfb) on $DISPLAY that nobody can see."
    echo "To see the window, run this command in a desktop session, or log in with X forwarding (ssh -X) and run it there."
    echo "Ctrl+C here closes the program as its close box does, through its save question (on that display) when a page changed; a second Ctrl+C ends it at once."
fi

export WINEPREFIX=${WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/quillmoor-pagewick/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wine_used=1
[ -f "$WINEPREFIX/system.reg" ] || { echo "Preparing Wine (first start only)..."; wineboot -i >/dev/null 2>&1 || true; wineserver -w; }
bash scripts/wine-fonts.sh
decorations='HKCU\Software\Wine\X11 Driver'
if [ -n "$own_display" ]; then
    # No window manager runs there: Wine draws the title bars and close boxes itself.
    wine reg add "$decorations" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
elif grep -qs '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    # A desktop's window manager decorates and manages the windows.
    wine reg delete "$decorations" /v Managed /f >/dev/null 2>&1 || true
fi

interrupts=0
close_program() {
    interrupts=$((interrupts + 1))
    if [ "$interrupts" -eq 1 ]; then
        if [ -n "$own_display" ]; then
            echo "Closing Quillmoor Pagewick as its close box does. If a page changed, it asks whether to save changes on the virtual display $DISPLAY, where nobody can see the question; meanwhile what you typed stays in the recovery file in $folder, which the next start offers to restore. Ctrl+C again ends the program at once without saving."
        else
            echo "Closing Quillmoor Pagewick as its close box does: if a page changed, it asks in its window whether to save changes. Ctrl+C again ends it at once without saving; what you typed stays in the recovery file in $folder, which the next start offers to restore."
        fi
        # Without /f taskkill posts WM_CLOSE to the program's windows, as their close boxes do.
        wine taskkill /im QuillmoorPagewick.exe >/dev/null 2>&1 &
    else
        echo "Ended without saving: what you typed stays in the recovery file in $folder, which the next start offers to restore."
        exit 130
    fi
}

cd "$folder"
QP_RUN=$$ setsid wine "$folder/QuillmoorPagewick.exe" </dev/null &
wine_pid=$!
echo "Quillmoor Pagewick started: close its window to end, or press Ctrl+C here."
trap close_program INT TERM
status=0
# A trapped signal interrupts wait; the program may still be running (or asking to save) then.
while :; do
    status=0
    wait "$wine_pid" || status=$?
    kill -0 "$wine_pid" 2>/dev/null || break
done
wine_pid=
exit "$status"
