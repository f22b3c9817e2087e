#!/usr/bin/env bash
# Puts Quillmoor Pagewick into the desktop's application menu, or takes it out again:
#   desktop-entry.sh write | remove
# (scripts/run.sh --desktop-entry and --remove-desktop-entry). The entry starts scripts/run.sh of
# this clone without a terminal; its icon is the program's own, resources/Pagewick.ico, as one PNG
# file per size the icon holds in the user's hicolor icon theme. The folders are those of the XDG
# base directories: $XDG_DATA_HOME, by default ~/.local/share.
set -euo pipefail
cd "$(dirname "$0")/.."

name=quillmoor-pagewick
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/$name.desktop
icons=$data/icons/hicolor

# One argument of an Exec line: quoted, with the characters that the desktop entry rules escape
# inside quotes (" ` $ \) escaped, then every backslash doubled again, since the whole value is a
# string in which a backslash escapes too; a literal % is written %%, as field codes begin with it.
exec_argument() {
    local s=$1
    s=${s//\\/\\\\}
    s=${s//\"/\\\"}
    s=${s//\`/\\\`}
    s=${s//\$/\\\$}
    s=${s//\\/\\\\}
    s=${s//%/%%}
    printf '"%s"' "$s"
}

# Takes away what write made; folders it made are removed once empty, others are left alone.
remove() {
    rm -f "$entry"
    rmdir --ignore-fail-on-non-empty "$data/applications" 2>/dev/null || true
    local png
    for png in "$icons"/*/apps/"$name.png"; do
        [ -f "$png" ] || continue
        rm -f "$png"
        rmdir --ignore-fail-on-non-empty "$(dirname "$png")" "$(dirname "$(dirname "$png")")"
    done
    [ -d "$icons" ] && rmdir --ignore-fail-on-non-empty "$icons" "$data/icons"
    return 0
}

write() {
    local here
    here=$(pwd)
    case $here in *$'\n'*)
        echo "The clone's path holds a line break, which a menu entry cannot start: move the clone." >&2
        exit 1
        ;;
    esac
    local command
    command="bash $(exec_argument "$here/scripts/run.sh")"
    # A program folder chosen for this entry stays the entry's: the menu starts with the same notes.
    if [ -n "${QP_PROGRAM_FOLDER:-}" ]; then
        command="env $(exec_argument "QP_PROGRAM_FOLDER=$QP_PROGRAM_FOLDER") $command"
    fi

    local sizes written=()
    mapfile -t sizes < <(identify -format '%w\n' resources/Pagewick.ico)
    [ ${#sizes[@]} -gt 0 ] || { echo "resources/Pagewick.ico holds no image" >&2; exit 1; }
    local i png
    for i in "${!sizes[@]}"; do
        png=$icons/${sizes[$i]}x${sizes[$i]}/apps/$name.png
        mkdir -p "$(dirname "$png")"
        convert "resources/Pagewick.ico[$i]" -strip "png32:$png"
        written+=("$png")
    done

    # Checked before it goes in place; the checker wants the file's own name.
    local new
    new=$(mktemp -d)
    {
        echo "[Desktop Entry]"
        echo "Type=Application"
        echo "Name=Quillmoor Pagewick"
        echo "GenericName=Note Keeper"
        echo "Comment=Twenty pages of notes in plain files, with dated backups (a Windows program run under Wine)"
        echo "Exec=$command"
        echo "Icon=$name"
        echo "Terminal=false"
        echo "Categories=Office;Utility;"
        # Wine names an X window's class after the program file, lower case: the desktop then
        # counts the program's windows as this entry's.
        echo "StartupWMClass=quillmoorpagewick.exe"
    } >"$new/$name.desktop"
    if ! desktop-file-validate --no-hints "$new/$name.desktop"; then
        rm -rf "$new"
        remove
        echo "The menu entry did not pass desktop-file-validate; nothing of it is installed now." >&2
        exit 1
    fi
    mkdir -p "$(dirname "$entry")"
    mv "$new/$name.desktop" "$entry"
    rmdir "$new"
    echo "Menu entry: $entry"
    echo "Icons: ${written[*]}"
    echo "Quillmoor Pagewick is in the application menu (Office); it starts $here/scripts/run.sh."
    echo "To take it out again: bash scripts/run.sh --remove-desktop-entry"
}

case ${1:-} in
write) write ;;
remove)
    remove
    echo "Removed the menu entry $entry and its icons."
    ;;
*)
    echo "usage: desktop-entry.sh write | remove" >&2
    exit 2
    ;;
esac
