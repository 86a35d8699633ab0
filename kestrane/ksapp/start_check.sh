#!/usr/bin/env bash
# Starts the game as a player would: an account that never ran it (no settings at all), from the given
# folder, on the X server of the environment. Presses Enter on the first screen, as a player who wants to
# log in, and expects the program's log to show the login screen; then goes back and presses Exit, and
# expects exit code 0.   start_check.sh <orbhold> <start folder> <home tree>
set -euo pipefail
program="$1"
start_dir="$2"
home_tree="$3"
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/user" "$home_tree/Logs"
# Only this run's lines count: those of log files written since the start, stamped from the start on (the
# program reuses its numbered log files).
touch "$work/marker"
since=$(date '+%Y/%m/%d %H:%M:%S')
new_lines() {
    find "$home_tree/Logs" -maxdepth 1 -name 'Lobby*.txt' -newer "$work/marker" -print0 |
        xargs -0 -r awk -v since="$since" 'substr($0, 1, 19) >= since'
}

cd "$start_dir"
env -u ORBHOLD_CONFIG_DIR -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$work/user" QT_QPA_PLATFORM=xcb \
    "$program" > "$work/out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^Orbhold( - |$)' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "start_check: the program ended before its window showed:" >&2
        cat "$work/out.txt" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "start_check: no window after 30 s" >&2
    exit 1
fi
if new_lines | grep -q 'modal(.*blocks'; then
    echo "start_check: a box is open at start:" >&2
    new_lines | grep -A3 'blocks' >&2
    exit 1
fi
xdotool windowfocus --sync "$window" key Return
for _ in $(seq 1 100); do
    new_lines | grep -q 'screen 1 shown' && break
    sleep 0.1
done
if ! new_lines | grep -q 'screen 1 shown'; then
    echo "start_check: Enter on the first screen did not show the login screen; the log says:" >&2
    new_lines | tail -20 >&2
    exit 1
fi
# Back to the first screen, then its Exit button, as a player leaves.
xdotool mousemove --window "$window" 693 538 click 1
for _ in $(seq 1 100); do
    new_lines | grep -q 'screen 0 shown' && break
    sleep 0.1
done
xdotool mousemove --window "$window" 692 521 click 1
for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "start_check: Back and Exit did not end the program" >&2
    exit 1
fi
code=0
wait "$pid" || code=$?
pid=""
if [ "$code" -ne 0 ]; then
    echo "start_check: the program ended with code $code" >&2
    cat "$work/out.txt" >&2
    exit 1
fi
echo "start_check: login screen reached from $start_dir, clean exit"
