#!/usr/bin/env bash
# Tests the menu entry of the run command as a desktop user meets it, in a home folder of its own:
# "run.sh --desktop-entry" writes an entry that desktop-file-validate accepts and the program's icon
# in every size it holds; GLib's launcher (gio launch, as a desktop's menu does) starts the run
# command of the clone from it, also from a clone whose path holds blanks and the characters the
# entry's rules escape; "--remove-desktop-entry" takes away all of it and nothing else.
#   desktop_entry_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$(cd "${1:?source dir}" && pwd)
work=${2:?work dir}
rm -rf "$work"
mkdir -p "$work"
export HOME="$work/a home"
unset XDG_DATA_HOME QP_PROGRAM_FOLDER
mkdir -p "$HOME"
apps=$HOME/.local/share/applications
icons=$HOME/.local/share/icons/hicolor
entry=$apps/quillmoor-pagewick.desktop

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# Launches ENTRY as a desktop's menu does, with a stand-in for bash first on the PATH that writes
# the arguments it gets, one a line, into $work/started; prints them.
fakebin=$work/bin
mkdir -p "$fakebin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/started"\nprintf "%%s\\n" "${QP_PROGRAM_FOLDER-unset}" >>"%s/started"\n' \
    "$work" "$work" >"$fakebin/bash"
chmod +x "$fakebin/bash"
launch() {
    rm -f "$work/started"
    # GLib keeps a cache folder of its own, which is not the entry's.
    PATH="$fakebin:$PATH" XDG_CACHE_HOME="$work/cache" timeout 30 gio launch "$1" || { fail "gio launch $1 failed"; return; }
    for _ in $(seq 100); do [ -s "$work/started" ] && break; sleep 0.1; done
    cat "$work/started" 2>/dev/null
}

echo "=== run.sh --desktop-entry writes a valid entry and the icon"
# Things of others in the same folders, which removal must leave alone.
mkdir -p "$icons/48x48/apps"
echo other >"$icons/48x48/apps/other-program.png"
mkdir -p "$apps"
echo other >"$apps/other-program.desktop"
output=$(bash "$source_dir/scripts/run.sh" --desktop-entry 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "$output"; fail "run.sh --desktop-entry exited with $rc"; }
grep -qF "Menu entry: $entry" <<<"$output" || { echo "$output"; fail "the command did not say where the entry is"; }
if [ -f "$entry" ]; then
    validation=$(desktop-file-validate "$entry" 2>&1)
    rc=$?
    # Hints are advice; errors and warnings are faults.
    if [ $rc -ne 0 ] || grep -qE ': (error|warning): ' <<<"$validation"; then
        echo "$validation"
        fail "desktop-file-validate refused the entry"
    fi
    for line in "Type=Application" "Name=Quillmoor Pagewick" "Categories=Office;Utility;" "Terminal=false" \
        "Icon=quillmoor-pagewick"; do
        grep -qxF "$line" "$entry" || fail "the entry lacks $line"
    done
    grep -qE '^Comment=.+' "$entry" || fail "the entry has no Comment"
    started=$(launch "$entry")
    [ "$started" = "$source_dir/scripts/run.sh"$'\n'unset ] ||
        fail "the entry started bash with: $started (not the clone's run command alone)"
else
    fail "no entry at $entry"
fi

# Every image of the program's icon, as a PNG of its size holding the same pixels.
count=$(identify "$source_dir/resources/Pagewick.ico" | wc -l)
[ "$count" -ge 3 ] || fail "the program's icon holds $count images"
for i in $(seq 0 $((count - 1))); do
    size=$(identify -format '%w' "$source_dir/resources/Pagewick.ico[$i]")
    png=$icons/${size}x${size}/apps/quillmoor-pagewick.png
    if [ ! -f "$png" ]; then
        fail "no icon $png"
        continue
    fi
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] || fail "$png is not a ${size}x${size} PNG"
    cmp -s <(convert "$source_dir/resources/Pagewick.ico[$i]" rgba:-) <(convert "$png" rgba:-) ||
        fail "$png does not hold the pixels of the program's icon"
    grep -qF "$png" <<<"$output" || fail "the command did not name $png"
done

echo "=== an entry from a clone whose path holds blanks, quotes, \$, % and a backslash starts that clone"
clone="$work/my \"notes\" it's \$HOME 100% a\\b"
mkdir -p "$clone/scripts" "$clone/resources"
cp "$source_dir/scripts/desktop-entry.sh" "$clone/scripts/"
cp "$source_dir/resources/Pagewick.ico" "$clone/resources/"
folder="$work/notes \"here\" \$x %u"
QP_PROGRAM_FOLDER=$folder bash "$clone/scripts/desktop-entry.sh" write >"$work/odd.log" 2>&1 ||
    { cat "$work/odd.log"; fail "the entry of the odd clone was not written"; }
desktop-file-validate "$entry" >/dev/null 2>&1 || fail "desktop-file-validate refused the odd clone's entry"
started=$(launch "$entry")
[ "$started" = "$clone/scripts/run.sh"$'\n'"$folder" ] ||
    fail "the odd clone's entry started bash with: $started"

echo "=== run.sh --remove-desktop-entry takes away the entry and the icon, nothing else"
output=$(bash "$source_dir/scripts/run.sh" --remove-desktop-entry 2>&1) || { echo "$output"; fail "removal failed"; }
left=$(cd "$HOME" && find . -type f | sort)
[ "$left" = "./.local/share/applications/other-program.desktop
./.local/share/icons/hicolor/48x48/apps/other-program.png" ] || fail "after removal the home folder holds: $left"
rm "$apps/other-program.desktop" "$icons/48x48/apps/other-program.png"
bash "$source_dir/scripts/run.sh" --desktop-entry >/dev/null 2>&1 || fail "the entry was not written again"
bash "$source_dir/scripts/run.sh" --remove-desktop-entry >/dev/null 2>&1 || fail "the second removal failed"
left=$(cd "$HOME" && find . -mindepth 1 -not -path ./.local -not -path ./.local/share | sort)
[ -z "$left" ] || fail "removal left behind: $left"

[ "$failed" -eq 0 ] && echo "menu entry: passed"
exit "$failed"
