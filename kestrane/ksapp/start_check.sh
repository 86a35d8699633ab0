#!/usr/bin/env bash
# Starts the game as a player would: an account that never ran it (no settings at all), from the given
# folder, on the X server of the environment. Presses Enter on the first screen, as a player who wants to
# log in, and expects the program's log to show the login screen; then goes back and presses Exit, and
# expects exit code 0.   start_check.sh <orbhold> <start folder> <home tree>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
program="$1"
start_dir="$2"
home_tree="$3"
work=$(mktemp -d)
pid=""
cleanup() {
    kill_own "$pid"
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
logged() { # pattern: this run's lines hold it
    new_lines | grep -q "$1"
}
# The program's window, in $window; the check fails at once when the program ended.
window_shown() {
    window=$(xdotool search --onlyvisible --name '^Orbhold( - |$)' 2>/dev/null | head -1 || true)
    [ -z "$window" ] || return 0
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "start_check: the program ended before its window showed:" >&2
        cat "$work/out.txt" >&2
        display_answers || echo "start_check: the X display $DISPLAY takes no clients now either" >&2
        exit 1
    fi
    return 1
}
program_ended() {
    ! kill -0 "$pid" 2>/dev/null
}

cd "$start_dir"
wait_for 20 display_answers || fail "the X display $DISPLAY takes no clients"
env -u ORBHOLD_CONFIG_DIR -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$work/user" QT_QPA_PLATFORM=xcb \
    "$program" > "$work/out.txt" 2>&1 &
pid=$!
window=""
wait_for 30 window_shown || fail "no window after 30 s"
if logged 'modal(.*blocks'; then
    echo "start_check: a box is open at start:" >&2
    new_lines | grep -A3 'blocks' >&2
    exit 1
fi
xdotool windowfocus --sync "$window" key Return
if ! wait_for 10 logged 'screen 1 shown'; then
    echo "start_check: Enter on the first screen did not show the login screen; the log says:" >&2
    new_lines | tail -20 >&2
    exit 1
fi
# Back to the first screen, then its Exit button, as a player leaves.
xdotool mousemove --window "$window" 693 538 click 1
wait_for 10 logged 'screen 0 shown' || true
xdotool mousemove --window "$window" 692 521 click 1
wait_for 15 program_ended || fail "Back and Exit did not end the program"
code=0
wait "$pid" || code=$?
pid=""
if [ "$code" -ne 0 ]; then
    echo "start_check: the program ended with code $code" >&2
    cat "$work/out.txt" >&2
    exit 1
fi
echo "start_check: login screen reached from $start_dir, clean exit"
