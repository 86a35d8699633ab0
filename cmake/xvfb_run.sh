#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb chooses a free display number itself (-displayfd) and tells
# it once it takes clients, so two test runs on one machine never pick the same number, and no number is
# taken from a server of an earlier test that is still going down.
#   xvfb_run.sh [-a] [-n number] [-s "server arguments"] [-f folder] command [arguments...]
# The options are xvfb-run's; -a and -n are taken and ignored, since the number is Xvfb's to choose.
# -f: the command sees an empty folder of this run's own at that path (a bind mount in a mount namespace of
# its own), for pictures that show a folder of the same path on every machine: runs side by side never share
# it. Where no namespace can be made, the command gets the machine's folder, whose users take turns.
# The command gets a display that has answered a client: a server that ended or answers none is replaced by
# a new one (three tries). The server never resets (-noreset): by default an X server starts afresh each time
# its last client leaves, and a client that connects meanwhile is turned away ("could not connect to
# display"), as a check's client was that started when the check's probe or its previous program had gone.
# Exits with the command's status; the server goes with the command, whatever ends it.
set -euo pipefail
server_args=""
own_folder=""
while [ $# -gt 0 ]; do
    case "$1" in
        -a) shift ;;
        -n) shift 2 ;;
        -s) server_args="$2"; shift 2 ;;
        -f) own_folder="$2"; shift 2 ;;
        --) shift; break ;;
        -*) echo "xvfb_run: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: xvfb_run.sh [-s \"server arguments\"] command [arguments...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orb-xvfb.XXXXXX")
# The screen's framebuffer as a file in memory (Xvfb's -fbdir, an XWD picture the server draws into): a
# picture of the whole screen is a copy of it, no round trip through the server. The command finds it in
# ORB_XVFB_SCREEN.
frames=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    frames=$(mktemp -d /dev/shm/orb-xvfb.XXXXXX) || frames=""
fi
xvfb=""
# Whether the server is still a running job of this shell: a number that ended may be another program's by
# now (numbers come round within minutes on a busy machine), and a kill of it would hit that program.
xvfb_running() {
    [ -n "$xvfb" ] && [[ " $(jobs -pr | tr '\n' ' ') " == *" $xvfb "* ]]
}
stop_xvfb() {
    if xvfb_running; then kill "$xvfb" 2>/dev/null || true; fi
    [ -z "$xvfb" ] || wait "$xvfb" 2>/dev/null || true
    xvfb=""
}
stop() {
    stop_xvfb
    rm -rf "$work"
    [ -z "$frames" ] || rm -rf "$frames"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# A client of the display: xdpyinfo, else xdotool, else xset, whichever the machine has.
probe=()
for tool in "xdpyinfo" "xdotool getdisplaygeometry" "xset q"; do
    if command -v "${tool%% *}" >/dev/null; then
        read -ra probe <<<"$tool"
        break
    fi
done
# Local clients only (no TCP): the display is the test's alone for the time it runs.
# The server dies with this script even when it is killed outright (a test's time-out), so that no server
# lives on holding what the script was given (a lock's descriptor among them).
die_with_me=()
command -v setpriv >/dev/null && die_with_me=(setpriv --pdeathsig TERM --)
# Starts a server and waits until it names its display and answers a client; false, with the server
# stopped and the reason in $work/why, when it does not.
start_xvfb() {
    local _
    : > "$work/display"
    # shellcheck disable=SC2086 # the server arguments are words, as xvfb-run takes them
    "${die_with_me[@]}" Xvfb -displayfd 3 -nolisten tcp -noreset ${frames:+-fbdir "$frames"} $server_args \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    number=""
    for _ in $(seq 1 200); do
        # Read again once the server is seen gone: it may have named its display just before it ended.
        local ended=0
        xvfb_running || ended=1
        if grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
            number=$(head -n1 "$work/display")
            break
        fi
        if [ "$ended" = 1 ]; then
            echo "Xvfb did not start" > "$work/why"
            stop_xvfb
            return 1
        fi
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb gave no display number in 20 s" > "$work/why"
        stop_xvfb
        return 1
    fi
    [ ${#probe[@]} -gt 0 ] || return 0
    for _ in $(seq 1 100); do
        DISPLAY=":$number" "${probe[@]}" >/dev/null 2>>"$work/probe.log" && return 0
        if ! xvfb_running; then
            echo "the X server of display :$number ended before it answered a client" > "$work/why"
            stop_xvfb
            return 1
        fi
        sleep 0.1
    done
    echo "the X server of display :$number answered no client in 10 s" > "$work/why"
    stop_xvfb
    return 1
}
started=0
for attempt in 1 2 3; do
    if start_xvfb; then
        started=1
        break
    fi
    echo "xvfb_run: $(cat "$work/why") (try $attempt of 3):" >&2
    cat "$work/xvfb.log" >&2
    [ ! -s "$work/probe.log" ] || tail -n 3 "$work/probe.log" >&2
    rm -f "$work/probe.log"
done
[ "$started" = 1 ] || { echo "xvfb_run: no X server answered" >&2; exit 1; }
# The command, with the folder of -f its own. As root, a mount namespace is enough; otherwise a user
# namespace maps the user to root for the mount, and a second one maps it back, so that the command runs as
# the user it was started as.
run() {
    if [ -z "$own_folder" ]; then
        "$@"
        return
    fi
    mkdir -p "$own_folder" "$work/own"
    local bind='mount --bind "$1" "$2" && shift 2 && exec "$@"'
    if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
        unshare -m --propagation private sh -c "$bind" bind "$work/own" "$own_folder" "$@"
    elif unshare -Urm true 2>/dev/null; then
        unshare -Urm sh -c "$bind" bind "$work/own" "$own_folder" \
            unshare -U --map-user="$(id -u)" --map-group="$(id -g)" -- "$@"
    else
        echo "xvfb_run: no mount namespace here; $own_folder is the machine's" >&2
        "$@"
    fi
}
screen_file=""
[ -z "$frames" ] || [ ! -f "$frames/Xvfb_screen0" ] || screen_file="$frames/Xvfb_screen0"
status=0
DISPLAY=":$number" ORB_XVFB_SCREEN="$screen_file" run "$@" || status=$?
# A command that failed on a server that went before it: say how the server ended.
if [ "$status" -ne 0 ] && ! xvfb_running; then
    xvfb_status=0
    wait "$xvfb" 2>/dev/null || xvfb_status=$?
    echo "xvfb_run: the X server of display :$number ended before the command (status $xvfb_status):" >&2
    cat "$work/xvfb.log" >&2
    xvfb=""
fi
exit "$status"
