#!/usr/bin/env bash
# The sync suite: two computers, each a Wine prefix with a display and a host name of its own, whose
# program folders a real Syncthing keeps in sync. suite.sh DRIVER.exe [driver arguments...]
#
# The script makes two Syncthing instances (keys and configuration of their own, loopback only:
# no discovery, relays, NAT or usage reporting), pairs them, and runs the driver's "sync" cases on
# both computers at once: the driver on computer A (QP_SYNC_SIDE=A) and the one on computer B meet
# at the same steps through files in a folder both see, and each adds and removes the Syncthing
# folder of its case through its own instance's REST interface. On every way out (the cases' end,
# a failure, the deadline, a signal) it ends the drivers, every Wine process of the two prefixes
# and both instances, each by its process id, and removes the instances' folders.
#
# Environment (set by ctest): QP_SYNC_STATE (this suite's folder in the build), QP_SUITE_STATE (the
# test's own folder: computer A is the Wine prefix and display tests/wine/suite.sh made there,
# computer B a second one that this script makes in its B/ folder), QP_SYNC_DEADLINE (seconds the
# drivers may take, below ctest's limit).
#
# suite.sh --stop only ends what a run killed from outside left (ctest's cleanup of the suite).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/env.sh"
source "$here/../wine/suite-env.sh"
driver=$1
shift
state=${QP_SYNC_STATE:?QP_SYNC_STATE is not set}
deadline=${QP_SYNC_DEADLINE:-240}
sides=(A B)
declare -A computer=([A]=QUILL-DESK [B]=QUILL-LAPTOP)
declare -A suite_state=([A]=${QP_SUITE_STATE:?} [B]=$QP_SUITE_STATE/B)
declare -A syncthing_pid=() driver_pid=()

# Ends a process by its id: asks first, and after `seconds` ends it at once.
stop_pid() {
    local pid=$1 seconds=$2
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

wine_env() { # runs a command in a computer's Wine environment
    local side=$1
    shift
    (QP_SUITE_STATE=${suite_state[$side]} && source "$here/../wine/env.sh" && "$@")
}

# What a run killed from outside left (ctest ends a test that overruns with SIGKILL, which leaves
# no time for the trap): each instance known by its pid file and the home folder on its command
# line, the drivers and programs by their prefixes, which are this suite's own.
stop_leftovers() {
    local side file home pid
    for side in "${sides[@]}"; do
        file=$state/syncthing-$side.pid
        home=$state/syncthing-$side
        if [ -f "$file" ]; then
            pid=$(cat "$file")
            if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "--home=$home"; then
                echo "ending the syncthing $pid that an earlier run left"
                kill -TERM "$pid" 2>/dev/null
                for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
                kill -KILL "$pid" 2>/dev/null
            fi
            rm -f "$file"
        fi
        wine_env "$side" wineserver -k 2>/dev/null
        wine_env "$side" wineserver -w 2>/dev/null
    done
}
if [ "$driver" = --stop ]; then
    stop_leftovers
    exit 0
fi

command -v syncthing >/dev/null || { echo "syncthing is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
# Each computer runs under a host name of its own (Wine's computer name follows it), which takes a
# namespace of its own: root may make one, other users only where user namespaces are allowed.
hostname_runner=(unshare --uts)
[ "$(id -u)" -ne 0 ] && hostname_runner=(unshare --user --map-root-user --uts)
if ! "${hostname_runner[@]}" true 2>/dev/null; then
    echo "skipped: cannot give the two computers host names of their own (unshare --uts)"
    exit 77
fi

cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    for side in "${sides[@]}"; do
        [ -n "${driver_pid[$side]:-}" ] && stop_pid "${driver_pid[$side]}" 5
    done
    # The programs the drivers started, and anything else of the two computers' Wine.
    for side in "${sides[@]}"; do
        wine_env "$side" wineserver -k 2>/dev/null
        wine_env "$side" wineserver -w 2>/dev/null
    done
    # Computer B's prefix and display (A's end with the test, in tests/wine/suite.sh).
    wine_env_stop "${suite_state[B]}"
    for side in "${sides[@]}"; do
        if [ -n "${syncthing_pid[$side]:-}" ]; then
            stop_pid "${syncthing_pid[$side]}" 15
            echo "=== syncthing $side (pid ${syncthing_pid[$side]}) stopped"
        fi
        rm -rf "$state/syncthing-$side" "$state/syncthing-$side.pid"
    done
    rm -rf "$state/signals"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP

mkdir -p "$state"
stop_leftovers
# Computer B: a Wine prefix and display of its own, made as the test's own were.
(wine_env_start "${suite_state[B]}") || { echo "could not make computer B's Wine prefix and display" >&2; exit 1; }
for side in "${sides[@]}"; do
    rm -rf "$state/syncthing-$side" "$state/work-$side"
done
rm -rf "$state/signals"
mkdir -p "$state/signals"

declare -A device=() api_key=() sync_port=() api_port=()
for side in "${sides[@]}"; do
    home=$state/syncthing-$side
    read -r device[$side] api_key[$side] < <(python3 "$here/syncthing.py" configure "$home") ||
        { echo "could not make syncthing $side's keys" >&2; exit 1; }
    setsid syncthing serve --home="$home" --no-browser --no-restart >"$state/syncthing-$side.log" 2>&1 </dev/null &
    syncthing_pid[$side]=$!
    echo "${syncthing_pid[$side]}" >"$state/syncthing-$side.pid"
done
for side in "${sides[@]}"; do
    read -r sync_port[$side] api_port[$side] < <(python3 "$here/syncthing.py" ports "$state/syncthing-$side.log" 60) ||
        { echo "syncthing $side did not start" >&2; exit 1; }
    echo "=== syncthing $side (pid ${syncthing_pid[$side]}): device ${device[$side]:0:7}, port ${sync_port[$side]}"
done
python3 "$here/syncthing.py" pair "${api_port[A]}" "${api_key[A]}" "${device[B]}" "tcp://127.0.0.1:${sync_port[B]}" &&
    python3 "$here/syncthing.py" pair "${api_port[B]}" "${api_key[B]}" "${device[A]}" "tcp://127.0.0.1:${sync_port[A]}" &&
    python3 "$here/syncthing.py" connected "${api_port[A]}" "${api_key[A]}" "${device[B]}" 60 ||
    { echo "the two syncthing instances could not be paired" >&2; exit 1; }
echo "=== the two syncthing instances are connected"

# The drivers, one per computer, side by side. Lines of computer A's driver start with "A| ", of
# B's with "B| "; the progress lines keep their "=== " in front.
for side in "${sides[@]}"; do
    other=A
    [ "$side" = A ] && other=B
    mkdir -p "$state/work-$side"
    (
        export QP_SYNC_SIDE=$side QP_SYNC_SIGNALS=$state/signals QP_E2E_WORK=$state/work-$side
        export QP_SYNC_API=${api_port[$side]} QP_SYNC_KEY=${api_key[$side]}
        export QP_SYNC_DEVICE=${device[$side]} QP_SYNC_PEER_DEVICE=${device[$other]}
        export QP_SYNC_PEER_COMPUTER=${computer[$other]}
        export QP_E2E_ARTIFACTS=${QP_E2E_ARTIFACTS:-$state/artifacts}/$side
        QP_SUITE_STATE=${suite_state[$side]}
        source "$here/../wine/env.sh"
        # shellcheck disable=SC2016
        exec timeout -k 10 "$deadline" "${hostname_runner[@]}" sh -c 'hostname "$1" && shift && exec wine "$@"' \
            sh "${computer[$side]}" "$driver" --test-suite=sync "$@" 2>&1
    ) > >(sed -u -e "s/^=== /=== $side: /" -e t -e "s/^/$side| /") &
    driver_pid[$side]=$!
done

rc=0
for side in "${sides[@]}"; do
    wait "${driver_pid[$side]}"
    code=$?
    driver_pid[$side]=
    if [ "$code" -eq 124 ]; then
        echo "=== computer $side's cases did not end within ${deadline} s"
    elif [ "$code" -ne 0 ]; then
        echo "=== computer $side's cases failed (exit code $code)"
    fi
    [ "$code" -ne 0 ] && rc=1
done
exit "$rc"
