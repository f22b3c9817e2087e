#!/usr/bin/env bash
# Runs the core tests that need real file-system faults, under Wine: a 64 KiB tmpfs as a full disk
# and a read-only bind mount as a program folder that may not be written to.
#   file_faults.sh core_tests.exe
# Mounting needs root (as in CI). Without it the test reports itself skipped (exit 77), never passed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
exe=$1
work="$QP_WINE_STATE/file-faults"

skip() {
    echo "SKIPPED: $* - the full-disk and read-only folder tests did not run"
    exit 77
}

unmount_all() {
    for m in "$work/ro" "$work/full"; do
        if mountpoint -q "$m" 2>/dev/null; then umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; fi
    done
}

[ "$(id -u)" -eq 0 ] || skip "mounting needs root"
unmount_all
rm -rf "$work"
mkdir -p "$work/full" "$work/ro-source" "$work/ro"
trap unmount_all EXIT

mount -t tmpfs -o size=64k tmpfs "$work/full" 2>"$work/mount.log" || skip "cannot mount a tmpfs: $(cat "$work/mount.log")"
printf '"Mine"\r\n' >"$work/ro-source/notepages.dat"
printf '"kept"\r\n' >"$work/ro-source/notedata.dat"
mount --bind "$work/ro-source" "$work/ro" 2>"$work/mount.log" || skip "cannot bind-mount: $(cat "$work/mount.log")"
mount -o remount,bind,ro "$work/ro" 2>"$work/mount.log" || skip "cannot make the bind mount read-only: $(cat "$work/mount.log")"
# Make sure the mount really refuses writes before a test relies on it.
if touch "$work/ro/probe" 2>/dev/null; then skip "the read-only mount accepts writes"; fi

export QP_FULL_DISK_DIR="$work/full" QP_READONLY_DIR="$work/ro"
wine "$exe" --no-skip --test-case='*full disk*,*read-only program folder*' 2>&1 | tee "$work/output.txt"
rc=${PIPESTATUS[0]}
[ "$rc" -eq 0 ] || exit "$rc"
# A filter that matched nothing would pass silently.
grep -Eq 'test cases: +2 \| +2 passed' "$work/output.txt" || { echo "expected 2 test cases to run and pass"; exit 1; }
