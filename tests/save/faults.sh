#!/usr/bin/env bash
# Runs the save cases of the end-to-end driver that need a real file-system fault, each in a run of
# its own with the fault mounted for it:
#   - "full-disk": the cases' program folders lie on a small tmpfs (the case fills what is left);
#   - "read-only": they lie on a bind mount that this script remounts read-only when the case asks
#     (it writes make-read-only into QP_SAVE_CONTROL and waits for read-only), because the program
#     file has to be copied into the folder before the folder refuses writes.
#
#   faults.sh DRIVER.exe
#
# Mounting needs root (as in CI). Without it the test reports itself skipped (exit 77), never
# passed. Every mount is undone on every way out.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/env.sh"

driver=${1:?driver}
state=${QP_SAVE_FAULTS_STATE:-$PWD/save-faults}
full="$state/full"
ro_source="$state/ro-source"
ro="$state/ro"
control="$state/control"

skip() {
    echo "SKIPPED: $* - the full-disk and read-only folder save cases did not run"
    exit 77
}

unmount_all() {
    for m in "$ro" "$full"; do
        if mountpoint -q "$m" 2>/dev/null; then umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; fi
    done
}

[ "$(id -u)" -eq 0 ] || skip "mounting needs root"
unmount_all
rm -rf "$state"
mkdir -p "$full" "$ro_source" "$ro" "$control"
trap unmount_all EXIT

# Room for two program files and the case's small files, little more: a program that has just ended
# may still map its file for a moment, and until then the space of the removed copy is not free.
exe_size=$(stat -c %s "$QP_WINDOWS_BUILD_DIR/shell/QuillmoorPagewick.exe") || exit 1
size_k=$(( (exe_size / 1024) * 2 + 1024 ))
mount -t tmpfs -o "size=${size_k}k" tmpfs "$full" 2>"$state/mount.log" || skip "cannot mount a tmpfs: $(cat "$state/mount.log")"
mount --bind "$ro_source" "$ro" 2>"$state/mount.log" || skip "cannot bind-mount: $(cat "$state/mount.log")"
# Make sure a read-only remount works and really refuses writes before a case relies on it.
mount -o remount,bind,ro "$ro" 2>"$state/mount.log" || skip "cannot remount read-only: $(cat "$state/mount.log")"
if touch "$ro/probe" 2>/dev/null; then skip "the read-only mount accepts writes"; fi
mount -o remount,bind,rw "$ro" 2>"$state/mount.log" || { echo "cannot remount read-write: $(cat "$state/mount.log")"; exit 1; }

failed=0

# run_case FAULT WORK-FOLDER CASE [SUITE]: runs one case of the driver alone; it must run and pass.
run_case() {
    local fault=$1 work=$2 name=$3 suite=${4:-save} log="$state/$1.log"
    echo "=== $name ($fault)"
    rm -f "$control"/*
    # A case before may have left the folder read-only.
    if [ "$fault" = read-only ]; then mount -o remount,bind,rw "$ro" 2>>"$state/mount.log" || { echo "FAILED: $name (cannot remount read-write)"; failed=1; return; }; fi
    QP_SAVE_FAULT=$fault QP_SAVE_CONTROL=$control QP_E2E_WORK=$work \
        timeout 240 "$here/../wine/run.sh" "$driver" "--test-suite=$suite" "--test-case=$name" >"$log" 2>&1 &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if [ -f "$control/make-read-only" ] && [ ! -f "$control/read-only" ] && [ ! -f "$control/failed" ]; then
            if mount -o remount,bind,ro "$ro" 2>>"$state/mount.log" && ! touch "$ro/probe" 2>/dev/null; then
                touch "$control/read-only"
            else
                touch "$control/failed"
            fi
        fi
        sleep 0.1
    done
    wait "$pid"
    local rc=$?
    cat "$log"
    # A filter that matched nothing would pass silently.
    if [ $rc -ne 0 ] || ! grep -Eq 'test cases: *1 \| *1 passed' "$log"; then
        echo "FAILED: $name (driver exit code $rc)"
        failed=1
    fi
}

run_case full-disk "$full" "a full disk fails the Save with Disk full and loses nothing"
run_case read-only "$ro" "a read-only program folder fails the Save with Permission denied and loses nothing"
run_case full-disk "$full" "on a full disk typing goes on after one notice and the folder stays as it was; the recovery file is written at the next change once there is room" recovery
run_case read-only "$ro" "in a read-only folder typing goes on after one notice and nothing in the folder changes" recovery

unmount_all
rm -rf "$state"
exit $failed
