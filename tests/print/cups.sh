#!/usr/bin/env bash
# The print path of the tests: a CUPS scheduler with a cups-pdf queue whose PDFs land in a folder of
# the test's own. Needs root (cupsd and the cups-pdf backend do); exits 77 otherwise.
#
#   cups.sh check STATE        exit 77 unless the print path can be set up here
#   cups.sh start STATE        start cupsd unless it runs; note what is to be put back
#   cups.sh add-queue STATE    add the queue, make it the default; its PDFs go to STATE/out
#   cups.sh remove-queue STATE remove the queue and its conf file, put back the previous default
#   cups.sh stop STATE         remove the queue and stop the cupsd that `start` started (by its pid)
#   cups.sh wait-idle STATE [SECONDS]  wait until the queue has no job left and a PDF is in STATE/out
#   cups.sh clear-out STATE    empty STATE/out
#   cups.sh refuse STATE / accept STATE   make the queue refuse new jobs, or take them again
#   cups.sh job-count STATE    the number of jobs the queue has taken (pending and completed)
#
# Wine reads the printer list when a process starts: change the queues between program runs only.
set -euo pipefail

readonly kQueue=QpPrintTest
readonly kPpd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly kConf=/etc/cups/cups-pdf-$kQueue.conf

command=${1:?command}
state=${2:?state folder}
mkdir -p "$state"

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIPPED: the print path needs root (cupsd and the cups-pdf backend run only as root)"
        exit 77
    fi
    for tool in /usr/sbin/cupsd lpadmin lpstat pdfinfo pdftotext; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh" >&2; exit 1; }
    done
    [ -f "$kPpd" ] || { echo "missing $kPpd: run scripts/deps.sh" >&2; exit 1; }
    # Wine loads libcups at run time; without it Wine sees no printer at all. grep reads the whole
    # list: with -q it stops at the match, and ldconfig, cut off, fails the pipe under pipefail.
    ldconfig -p | grep 'libcups\.so\.2 ' >/dev/null || { echo "missing libcups2: run scripts/deps.sh" >&2; exit 1; }
}

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

queue_exists() { lpstat -p "$kQueue" >/dev/null 2>&1; }

# Wait up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local until=$((SECONDS + seconds))
    while ! "$@"; do
        [ "$SECONDS" -ge "$until" ] && return 1
        sleep 0.2
    done
}

remove_queue() {
    if scheduler_running && queue_exists; then
        cancel -a "$kQueue" 2>/dev/null || true
        lpadmin -x "$kQueue"
    fi
    rm -f "$kConf"
    local previous
    previous=$(cat "$state/previous-default" 2>/dev/null || true)
    if [ -n "$previous" ] && scheduler_running && lpstat -p "$previous" >/dev/null 2>&1; then
        lpadmin -d "$previous"
    fi
}

# Puts /etc/cups back as it was before our cupsd started: what it added goes, what it changed is
# copied back.
restore_config() {
    local saved="$state/etc-cups/cups"
    [ -f "$saved/cupsd.conf" ] || return 0
    local f
    while IFS= read -r -d '' f; do
        [ -e "$saved/$f" ] || [ -L "$saved/$f" ] || rm -rf "/etc/cups/$f"
    done < <(cd /etc/cups && find . -mindepth 1 -depth -print0)
    cp -a "$saved/." /etc/cups/
    rm -rf "$state/etc-cups"
}

case $command in
check)
    need_root
    ;;
start)
    need_root
    if scheduler_running; then
        # Ours from a run that was killed before its end: still ours to stop.
        pid=$(cat "$state/cupsd.pid" 2>/dev/null || true)
        if [ -z "$pid" ] || [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != cupsd ]; then rm -f "$state/cupsd.pid"; fi
    else
        # cupsd rewrites its files under /etc/cups as queues come and go: a copy of them as they are
        # now is put back when this cupsd has stopped.
        rm -rf "$state/etc-cups"
        mkdir -p "$state/etc-cups"
        cp -a /etc/cups "$state/etc-cups/"
        setsid /usr/sbin/cupsd -f >"$state/cupsd.log" 2>&1 </dev/null &
        echo $! >"$state/cupsd.pid"
        wait_for 30 scheduler_running || { echo "cupsd did not start:" >&2; cat "$state/cupsd.log" >&2; exit 1; }
    fi
    # A queue left behind by a killed run goes first, so that "no printer" means none of ours.
    queue_exists && lpadmin -x "$kQueue"
    rm -f "$kConf"
    lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$state/previous-default"
    echo "cupsd running; queues: $(lpstat -e 2>/dev/null | tr '\n' ' ')"
    ;;
add-queue)
    need_root
    rm -rf "$state/out"
    mkdir -p "$state/out"
    printf 'Out %s\nGrp lpadmin\nLabel 0\n' "$state/out" >"$kConf"
    lpadmin -p "$kQueue" -E -v "cups-pdf:/$kQueue" -P "$kPpd"
    lpadmin -d "$kQueue"
    echo "queue $kQueue ready, PDFs in $state/out"
    ;;
remove-queue)
    need_root
    remove_queue
    ;;
stop)
    need_root
    remove_queue
    if [ -f "$state/cupsd.pid" ]; then
        pid=$(cat "$state/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        # A zombie counts as gone: where nothing reaps orphans, it would answer kill -0 for ever.
        gone() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$pid/status"; }
        wait_for 15 gone || kill -9 "$pid" 2>/dev/null || true
        rm -f "$state/cupsd.pid"
        restore_config
    fi
    ;;
wait-idle)
    seconds=${3:-60}
    idle() { [ -z "$(lpstat -o "$kQueue" 2>/dev/null)" ] && compgen -G "$state/out/*.pdf" >/dev/null; }
    wait_for "$seconds" idle || { echo "no PDF within $seconds s; jobs: $(lpstat -o "$kQueue" 2>&1)" >&2; exit 1; }
    ;;
clear-out)
    rm -rf "$state/out"
    mkdir -p "$state/out"
    ;;
refuse)
    cupsreject -r "refused by the print test" "$kQueue"
    ;;
accept)
    cupsaccept "$kQueue"
    ;;
job-count)
    { lpstat -W not-completed -o "$kQueue"; lpstat -W completed -o "$kQueue"; } 2>/dev/null | grep -c "^$kQueue-" || true
    ;;
*)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
