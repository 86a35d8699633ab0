# shellcheck shell=bash disable=SC2154 # pid, work, build, top, shots are the sourcing script's
# What the checks by the pointer (*_check.sh of this folder) share: waiting, the pointer, the program's
# windows, pictures, the servers on loopback and a player's installation. Sourced, not run:
#   source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
# The functions read the sourcing script's variables where they say so (pid, work, build, top, shots,
# shot_number, servers_pid).

# The check's name, which its messages begin with: the script's file name without ".sh".
check_name=$(basename "$0" .sh)

fail() {
    echo "$check_name: $*" >&2
    exit 1
}

# Waits until the command succeeds, polling every tenth of a second, at most the given seconds.
wait_for() { # seconds command...
    local tenths i
    tenths=$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 }')
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The X server of the environment takes clients (one just started on a loaded machine may not yet).
display_answers() {
    xdotool getdisplaygeometry >/dev/null 2>&1
}

# --- The pointer -----------------------------------------------------------------------------------------

# Moves the pointer to a point of the window and waits until it is there. A move with --sync waits for the
# pointer to leave where it was, and a window-relative move to the point the pointer is already on waited
# 15 s before xdotool gave up: that move is left out, and a move that takes longer than a few seconds fails.
pointer_to() { # window x y
    local X Y at
    at=$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
    [ "$at" != "X=$((X + $2)) Y=$((Y + $3)) " ] || return 0
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" ||
        fail "the pointer did not reach ($2, $3) of window $1 from $at"
}
# As click_in, for a window that may close by itself meanwhile (a card that goes once shown long enough):
# a window already gone is no fault.
click_in_if_shown() { # window x y
    local X='' Y='' at
    xdotool windowraise "$1" 2>/dev/null || return 0
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y)=')"
    [ -n "$X" ] && [ -n "$Y" ] || return 0
    at=$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')
    if [ "$at" != "X=$((X + $2)) Y=$((Y + $3)) " ]; then
        timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || return 0
    fi
    xdotool click 1
}
# The box that asks a new owner for a town's mana kind grows to its size, then shows its buttons: its OK
# keeps the kind it offers, the first of the player's house.
answer_mana_box() { # window
    local i WIDTH HEIGHT
    for ((i = 0; i < 50; i++)); do
        WIDTH='' HEIGHT=''
        eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
        [ "${WIDTH:-0}" -lt 255 ] || [ "${HEIGHT:-0}" -lt 146 ] || break
        sleep 0.1
    done
    sleep 0.3
    click_in "$1" 187 124
}
# A click of the left button at a point of the window, once the pointer is there.
click_in() { # window x y
    xdotool windowraise "$1"
    pointer_to "$1" "$2" "$3"
    xdotool click 1
}
# A click of the left button at a point of a window: the pointer moves there (without waiting for it when
# the move cannot be seen, as onto the point it is on) and rests a moment first.
click_at() { # window x y
    xdotool windowraise "$1"
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
}

# --- The program's windows (of the process $pid) ---------------------------------------------------------

window_named() { # name pattern: the newest such window
    xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1 || true
}
named_window_shown() { # name pattern
    [ -n "$(window_named "$1")" ]
}

# A numbered picture of a window (or of the screen: -root) in $shots, numbered in the order of the steps.
numbered_picture() { # name xwd-target...
    local name="$1"
    shift
    shot_number=$((shot_number + 1))
    xwd "$@" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$(printf '%02d' "$shot_number")-$name.png"
}

# --- The servers on loopback -----------------------------------------------------------------------------

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
ports_free() { # port...: none of them is taken on loopback
    python3 -c 'import socket, sys
for p in sys.argv[1:]:
    s = socket.socket(); s.bind(("127.0.0.1", int(p))); s.close()' "$@" 2>/dev/null
}
# The chat server and the web service of $build on two free ports (web_port, chat_port), their state in
# $work/state and their output in $work/servers.txt; servers_pid is the script that leads them. With
# --linked, two chat servers: the second on chat_port + 1, their link on the port after it.
start_servers() { # [--linked]
    local linked="${1:-}" i
    web_port=$(free_port)
    for ((i = 0; i < 20; i++)); do
        chat_port=$(free_port)
        [ "$web_port" != "$chat_port" ] || continue
        [ -z "$linked" ] || ports_free $((chat_port + 1)) $((chat_port + 2)) || continue
        break
    done
    setsid "$top/scripts/servers" --build "$build" --state "$work/state" --port "$web_port" \
        --chat-port "$chat_port" $linked > "$work/servers.txt" 2>&1 &
    servers_pid=$!
    local ports=("$web_port" "$chat_port")
    [ -z "$linked" ] || ports+=($((chat_port + 1)))
    # The sanitizer build of the web service starts slowly on a loaded machine; PostgreSQL starts first.
    wait_for 120 bash -c "for p in ${ports[*]}; do (exec 3<>/dev/tcp/127.0.0.1/\$p) 2>/dev/null || exit 1; done" ||
        fail "the servers did not open their ports"
}
stop_servers() {
    if [ -n "$servers_pid" ]; then
        # The servers script leads a process group of its own: its daemons go with it.
        kill -TERM -- "-$servers_pid" 2>/dev/null || true
        wait "$servers_pid" 2>/dev/null || true
        # Its daemons go down on their own time (a database writes as it stops): the work folder is removed
        # only once the whole group is gone.
        local i
        for i in $(seq 1 100); do
            kill -0 -- "-$servers_pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
}
sample_password() { # login: its password among the sample accounts
    awk -v login="$1" '$1 == login { print $2 }' "$top/data/servers/sample-accounts.txt"
}

# --- A player's installation -----------------------------------------------------------------------------

# The build's home as a player's installation in the folder: the folders it writes (Cache, Decks) copied,
# the rest linked, no logs.
install_home() { # folder
    local entry
    mkdir -p "$1"
    for entry in "$build/home"/*; do
        case "$(basename "$entry")" in
            Logs) ;;
            Cache | Decks) cp -r "$entry" "$1/" ;;
            *) ln -s "$entry" "$1/" ;;
        esac
    done
}

# --- Logging in -------------------------------------------------------------------------------------------

# From the first screen of the main window through the login screen to the contents page, with the
# account the settings fill in and its password; log_has (the sourcing script's) reads the program's log.
log_in() { # window password
    local i
    for ((i = 0; i < 20; i++)); do
        click_in "$1" 692 76
        if wait_for 0.5 log_has 'screen 1 shown'; then break; fi
    done
    log_has 'screen 1 shown' || fail "Log in showed no login screen"
    click_in "$1" 693 145
    xdotool type --delay 20 "$2"
    click_in "$1" 693 372
    wait_for 30 log_has 'screen 2 shown' || fail "the login did not reach the contents page"
}
