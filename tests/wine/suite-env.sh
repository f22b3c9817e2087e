# Sourced by the Wine test scripts: a Wine prefix and a virtual display of a test's own, so that
# nothing another test does or leaves behind (a program still running or its single-instance mutex,
# a registry value such as the screen DPI, a window, the keyboard focus, the clipboard) can reach it.
#
#   wine_env_start DIR   ends whatever an earlier run left in DIR, makes DIR/prefix from the
#                        fixture's prefix ($QP_WINE_STATE/prefix, which setup.sh makes ready) and
#                        starts a display; exports WINEPREFIX and DISPLAY for them
#   wine_env_stop DIR    ends every process of the prefixes and displays under DIR and removes DIR
#   wine_env_copy_prefix FROM TO   makes the prefix TO from FROM, the same way (the locales' fixtures
#                        make their prefixes from the default one so)
#
# A test that needs two prefixes (two computers, say) starts a second one in a folder of its own
# under its QP_SUITE_STATE and stops it on its way out; the fixture's clean-up ends whatever is left
# under $QP_WINE_STATE/suites.
#
# The copy is cheap: the fixture prefix's program files (about 690 MB of DLLs and EXEs) are hard
# links, which take no room and a few hundredths of a second; every other file (the registry,
# win.ini and the like, which Wine writes in place) is a copy of its own.

# The Wine processes that run with this prefix, found by their program file and environment: also
# those that never reached the prefix's wineserver. (The scripts' own tools may carry the same
# WINEPREFIX and are left alone.)
# One look at every process, in two commands whatever their number: on a busy machine with hundreds
# of processes, one command per process would take seconds.
wine_env_pids() {
    local prefix=$1 exe
    local -a environs=()
    while IFS= read -r exe; do
        environs+=("${exe%/exe}/environ")
    done < <(find /proc/[0-9]*/exe -maxdepth 0 -lname '*/wine/*' 2>/dev/null)
    [ ${#environs[@]} -gt 0 ] || return 0
    grep -lzxF -- "WINEPREFIX=$prefix" "${environs[@]}" 2>/dev/null | sed 's|^/proc/||; s|/environ$||'
    return 0
}

# The registry files of the prefixes in DIR and the folders below it (a test's second prefix, say).
wine_env_prefixes() {
    find "$1" -maxdepth 6 -name drive_c -prune -o -name system.reg -path '*/prefix/system.reg' -print 2>/dev/null
}

# Whether the process PID is an Xvfb that still runs (an ended one, not yet waited for by its
# parent, has no command line left).
wine_env_is_xvfb() {
    tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline" | grep -q '^Xvfb '
}

# Ends what runs in DIR (and in any folder below it): the wineservers of its prefixes with every
# Wine process, then its displays. Each is found by its own prefix or process id file.
wine_env_end_processes() {
    local dir=$1 prefix pidfile pid
    [ -d "$dir" ] || return 0
    while IFS= read -r prefix; do
        prefix=${prefix%/system.reg}
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
        wine_env_pids "$prefix" | xargs -r kill -KILL 2>/dev/null || true
    done < <(wine_env_prefixes "$dir")
    while IFS= read -r pidfile; do
        pid=$(cat "$pidfile" 2>/dev/null)
        if [ -n "$pid" ] && wine_env_is_xvfb "$pid"; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do wine_env_is_xvfb "$pid" || break; sleep 0.1; done
            kill -KILL "$pid" 2>/dev/null || true
            # Until it has gone: on a busy machine a killed process takes a moment to end.
            for _ in $(seq 100); do wine_env_is_xvfb "$pid" || break; sleep 0.1; done
        fi
        rm -f "$pidfile"
    done < <(find "$dir" -maxdepth 5 -name drive_c -prune -o -name xvfb.pid -print 2>/dev/null)
    return 0
}

# The folder where the prefix's wineserver keeps its socket: Wine names it after the prefix
# folder's device and inode, inside the folder named in the prefix's "wineserver" file.
wine_env_server_folder() {
    local prefix=$1 base
    [ -f "$prefix/wineserver" ] || return 0
    base=$(cat "$prefix/wineserver")
    [ -n "$base" ] || return 0
    printf '%s/%s/server-%x-%x\n' "${TMPDIR:-/tmp}" "$base" "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")"
}

wine_env_remove() {
    local dir=$1 prefix
    [ -d "$dir" ] || return 0
    while IFS= read -r prefix; do
        rm -rf "$(wine_env_server_folder "${prefix%/system.reg}")"
    done < <(wine_env_prefixes "$dir")
    rm -rf "$dir"
}

# Makes the prefix TO from the prefix FROM (which no Wine process may use meanwhile): the program
# files are hard links, everything else is copied.
wine_env_copy_prefix() {
    local from=$1 to=$2
    cp -al "$from" "$to" || return 1
    find "$to" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
        -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.tlb' \
        -o -iname '*.nls' -o -iname '*.ttf' -o -iname '*.fon' -o -iname '*.msstyles' -o -iname '*.com' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}

# A virtual display of DIR's own; Xvfb picks a free number itself and writes it to a file, since a
# number chosen here could be taken meanwhile by a display of another test starting at the same time.
wine_env_start_display() {
    local dir=$1 n
    setsid Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/display.fd" \
        >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 300); do [ -s "$dir/display.fd" ] && break; sleep 0.1; done
    n=$(tr -dc 0-9 <"$dir/display.fd")
    [ -n "$n" ] || { echo "could not start Xvfb: $(cat "$dir/xvfb.log")" >&2; return 1; }
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb :$n did not open its socket" >&2; return 1; }
    echo ":$n" >"$dir/display"
}

wine_env_start() {
    local dir=$1 template=$QP_WINE_STATE/prefix
    [ -f "$template/system.reg" ] || { echo "no Wine prefix in $QP_WINE_STATE: the set-up (wine.setup) has not run" >&2; return 1; }
    wine_env_end_processes "$dir"
    wine_env_remove "$dir"
    mkdir -p "$dir"
    wine_env_copy_prefix "$template" "$dir/prefix" || return 1
    wine_env_start_display "$dir" || return 1
    export WINEPREFIX=$dir/prefix
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
}

wine_env_stop() {
    wine_env_end_processes "$1"
    wine_env_remove "$1"
}
