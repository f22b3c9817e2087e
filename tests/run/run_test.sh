#!/usr/bin/env bash
# Tests scripts/run.sh as a user meets it: started without a display, it shows the program on a
# virtual display of its own, with title bars, and says that nobody sees it, how to see it and
# what Ctrl+C does; Ctrl+C (SIGINT) closes the program through its window, so that it asks to
# save, and a second one ends it at once; a second start while the program runs leaves the first
# copy running with its text; every ending leaves no Xvfb and no Wine process of the run behind.
# Last, the download's wine-fonts.reg is imported into the run's prefix as its user guide says.
#   run_test.sh SOURCE_DIR WINDOWS_BUILD_DIR WORK_DIR
# Screenshots of the questions go to $QP_E2E_ARTIFACTS.
set -uo pipefail
# Job control: the run command gets a process group of its own and, unlike a plain background
# job of a script, keeps SIGINT, as when started from a terminal.
set -m
source_dir=$(cd "${1:?source dir}" && pwd)
windows_build=$(cd "${2:?windows build dir}" && pwd)
helper_exe=$windows_build/tests/run/run_helper.exe
work=${3:?work dir}
artifacts=${QP_E2E_ARTIFACTS:-$work/artifacts}
folder=$work/folder
prefix=$work/prefix # kept between runs: made once, as a user's is
mkdir -p "$work" "$artifacts"
rm -rf "$folder"
export LC_ALL=C.UTF-8

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# What a run of this test before left (one ended by ctest's limit with SIGKILL) is ended first: the
# run commands and their displays went with it, the program under Wine did not.
[ -f "$prefix/system.reg" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null

run_pid=
display=
# A run command that is still going when its case gives up is ended the second Ctrl+C's way, which
# stops everything it started; also on the test's own way out.
abandon_run() {
    [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null || return 0
    kill -TERM "$run_pid"
    sleep 1
    kill -TERM "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
}
trap 'abandon_run; [ -f "$prefix/system.reg" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null' EXIT
start_run() {
    log=$work/run-$1.log
    # Emptied here: the command's own redirection may come late on a busy machine, and until then
    # the log of an earlier run of this test would answer the waits below.
    : >"$log"
    env -u DISPLAY QP_PROGRAM_FOLDER="$folder" WINEPREFIX="$prefix" bash "$source_dir/scripts/run.sh" >"$log" 2>&1 &
    run_pid=$!
    display=
    # The first start makes the Wine prefix first (wineboot), which may take a minute on a busy
    # machine: wait until the command has started the program.
    for i in $(seq 1800); do
        grep -q '^Quillmoor Pagewick started' "$log" && break
        kill -0 "$run_pid" 2>/dev/null || break
        [ $((i % 100)) -eq 0 ] && echo "=== waiting for the program to start; the run command said last: $(tail -n 1 "$log")"
        sleep 0.1
    done
    display=$(sed -n 's/.*virtual display (Xvfb) on \(:[0-9]*\) that nobody can see\.$/\1/p' "$log")
    [ -n "$display" ] || { cat "$log"; fail "the run command did not say that the window is on a virtual display nobody sees"; abandon_run; return 1; }
    note_xvfb
    # How to see the window, and how Ctrl+C closes it.
    grep -q 'in a desktop session, or log in with X forwarding (ssh -X)' "$log" ||
        { cat "$log"; fail "the run command did not say how to see the window"; abandon_run; return 1; }
    grep -q '^Ctrl+C here closes the program as its close box does, through its save question' "$log" ||
        { cat "$log"; fail "the run command did not say what Ctrl+C does"; abandon_run; return 1; }
    grep -q '^Quillmoor Pagewick started' "$log" || { cat "$log"; fail "the program was not started"; abandon_run; return 1; }
    # "question": a question comes before the main window.
    [ "${2:-}" = question ] && return 0
    helper main || { cat "$log"; fail "no main window"; abandon_run; return 1; }
}

helper() {
    DISPLAY=$display WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        timeout 90 wine "$helper_exe" "$@"
}

screenshot() {
    DISPLAY=$display import -window root "$artifacts/run-$1.png" 2>/dev/null || fail "no screenshot $1"
}

# Waits for the run command to end; sets rc to its exit code. A run that hangs is ended (twice
# SIGTERM, the second Ctrl+C's path) so that the test leaves nothing behind either.
rc=
end_status() {
    for _ in $(seq 600); do
        kill -0 "$run_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$run_pid" 2>/dev/null; then
        fail "the run command did not end"
        kill -TERM "$run_pid"
        sleep 1
        kill -TERM "$run_pid" 2>/dev/null
    fi
    rc=0
    wait "$run_pid" || rc=$?
}

# The Xvfb processes the run commands started, by process id: their display numbers are taken by
# other displays of the machine as soon as they are free.
xvfb_pids=()
note_xvfb() {
    local p
    for p in $(pgrep -P "$run_pid" -x Xvfb); do xvfb_pids+=("$p"); done
}

# No process of this run may remain: neither its Xvfb nor any with the run's Wine prefix.
check_nothing_left() {
    local left= p
    for p in "${xvfb_pids[@]}"; do
        if tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline" | grep -q '^Xvfb '; then
            left+=$'\n'"$p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
        fi
    done
    for p in /proc/[0-9]*; do
        if tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -x "WINEPREFIX=$prefix" >/dev/null; then
            left+=$'\n'"$(tr '\0' ' ' 2>/dev/null <"$p/cmdline")"
        fi
    done
    left=$(sed '/^$/d' <<<"$left")
    [ -z "$left" ] || fail "$1: processes of the run remain: $left"
}

records() {
    local first=$1
    printf '"%s"\r\n' "$first"
    for _ in $(seq 19); do printf '""\r\n'; done
}

kQuestion="You have made changes!  Save changes now?"

# Ctrl+C in a terminal: SIGINT to the command's whole process group.
ctrl_c() {
    kill -INT -- "-$run_pid"
}

echo "=== Ctrl+C asks to save through the window; Yes saves and the command exits 0"
if start_run ctrl-c; then
    # A snippet long enough for the message box to show the whole question in its caption.
    snippet="eggs, butter, flour and sugar for the Sunday cake, and coffee for the whole week"
    helper set 1030 "milk and $snippet"
    helper set 1016 "eggs"
    helper click 1012
    caption="Stop here? Match on page 1 (Page 1) - Info copied to clipboard."
    if helper box "$caption" >/dev/null; then
        screenshot search-question
        helper answer "$caption" "$snippet" no
        helper answer "Attention!" "Search completed!" ok || fail "no search end notice"
    else
        fail "the search asked nothing"
    fi
    ctrl_c
    if helper box "Quillmoor Pagewick" "$kQuestion" >/dev/null; then
        screenshot save-question
        helper answer "Quillmoor Pagewick" "$kQuestion" yes
        helper answer "Quillmoor Pagewick" "Data has been saved!" ok || fail "no save notice"
    else
        fail "Ctrl+C did not ask to save"
    fi
    end_status
    [ "$rc" = 0 ] || fail "exit code $rc after a Ctrl+C close, not 0"
    cmp -s "$folder/notedata.dat" <(records "milk and $snippet") || fail "notedata.dat does not hold the saved page"
    check_nothing_left "after Ctrl+C"
    cmp -s "$folder/README.txt" "$source_dir/docs/README.txt" || fail "the user guide is not in the program folder"
fi

echo "=== a second Ctrl+C ends the program at once: exit 130, nothing saved, the typing offered at the next start"
if start_run twice; then
    helper type 1030 "not to be saved"
    # The program keeps the change in its recovery file about 2 s after the typing stops.
    for _ in $(seq 300); do compgen -G "$folder/*.recovery" >/dev/null && break; sleep 0.1; done
    compgen -G "$folder/*.recovery" >/dev/null || fail "no recovery file after the change"
    ctrl_c
    helper box "Quillmoor Pagewick" "$kQuestion" >/dev/null || fail "Ctrl+C did not ask to save"
    # Where the question is, and where the typing stays until it is answered.
    grep -q "it asks whether to save changes on the virtual display $display, where nobody can see the question; meanwhile what you typed stays in the recovery file in $folder, which the next start offers to restore" "$log" ||
        { cat "$log"; fail "the first Ctrl+C did not say where the question is and where the typing stays"; }
    ctrl_c
    end_status
    [ "$rc" = 130 ] || fail "exit code $rc after a second Ctrl+C, not 130"
    grep -qx "Ended without saving: what you typed stays in the recovery file in $folder, which the next start offers to restore." "$log" ||
        { cat "$log"; fail "the second Ctrl+C did not say where the typing stays"; }
    cmp -s "$folder/notedata.dat" <(records "milk and $snippet") || fail "notedata.dat changed"
    check_nothing_left "after a second Ctrl+C"
    # As it said: the next start offers the typing; No keeps it aside, and the close asks nothing.
    if start_run after-twice question; then
        restore="Notes typed after the last Save were found (the program did not close normally).  Restore them?"
        if helper box "Quillmoor Pagewick" >"$work/restore-question.txt"; then
            grep -qF "$restore" "$work/restore-question.txt" || fail "the next start asked something else: $(cat "$work/restore-question.txt")"
            screenshot restore-question
            helper answer "Quillmoor Pagewick" "" no || fail "the restore question did not close"
        else
            fail "the next start did not offer the typing kept in the recovery file"
        fi
        helper main || fail "no main window after the restore question"
        kill -TERM "$run_pid"
        end_status
        [ "$rc" = 0 ] || fail "exit code $rc after a close without changes, not 0"
        check_nothing_left "after the start that offered the typing"
    fi
fi

echo "=== closing the window without changes: exit 0"
if start_run close; then
    screenshot main-window
    kill -TERM "$run_pid" # SIGTERM takes the same path as Ctrl+C; nothing changed, so nothing is asked
    end_status
    [ "$rc" = 0 ] || fail "exit code $rc after a close without changes, not 0"
    check_nothing_left "after a close without changes"
fi

echo "=== a second start only says that the program runs; the first copy keeps running with its text"
if start_run first-copy; then
    first_pid=$run_pid
    first_display=$display
    helper set 1030 "typed in the first copy"
    # Started again in the same way (as a menu entry clicked twice would).
    env -u DISPLAY QP_PROGRAM_FOLDER="$folder" WINEPREFIX="$prefix" bash "$source_dir/scripts/run.sh" \
        >"$work/run-second-copy.log" 2>&1 &
    run_pid=$!
    warning="WARNING WARNING WARNING - Quillmoor Pagewick Is already running - now closing this new one you just tried To launch."
    helper box "On no!" "$warning" >/dev/null && note_xvfb
    helper answer "On no!" "$warning" ok || { cat "$work/run-second-copy.log"; fail "the second start did not warn"; }
    end_status
    [ "$rc" = 0 ] || fail "exit code $rc of the second start, not 0"
    run_pid=$first_pid
    display=$first_display
    kill -0 "$run_pid" 2>/dev/null || fail "the first run command ended with the second"
    helper main || fail "the first copy's window is gone after the second start"
    ctrl_c
    if helper answer "Quillmoor Pagewick" "$kQuestion" yes; then
        helper answer "Quillmoor Pagewick" "Data has been saved!" ok || fail "no save notice"
    else
        fail "the first copy did not ask to save its text"
    fi
    end_status
    [ "$rc" = 0 ] || fail "exit code $rc of the first copy, not 0"
    cmp -s "$folder/notedata.dat" <(records "typed in the first copy") || fail "the first copy's text was not saved"
    check_nothing_left "after a second start"
fi

echo "=== the download's wine-fonts.reg, imported as its user guide says, sets the font substitutes"
# In the run's prefix, whose substitutes are taken away first: afterwards they are back, from the file.
substitutes=('"Tahoma"="DejaVu Sans Condensed"' '"Segoe UI"="Carlito"')
in_prefix() {
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= "$@"
}
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
in_prefix wine reg delete "$key" /v Tahoma /f >/dev/null 2>&1
in_prefix wine reg delete "$key" /v "Segoe UI" /f >/dev/null 2>&1
in_prefix wineserver -w
for line in "${substitutes[@]}"; do
    ! grep -qxF "$line" "$prefix/system.reg" || fail "the substitute $line could not be taken away"
done
(cd "$windows_build" && in_prefix timeout 90 wine regedit wine-fonts.reg >/dev/null 2>&1) || fail "wine regedit failed"
in_prefix wineserver -w
for line in "${substitutes[@]}"; do
    grep -qxF "$line" "$prefix/system.reg" || fail "wine-fonts.reg did not set $line"
done
check_nothing_left "after the import"

[ "$failed" -eq 0 ] && echo "run command: passed"
exit "$failed"
