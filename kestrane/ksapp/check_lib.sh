# shellcheck shell=bash disable=SC2154 # pid, work, build, top, shots are the sourcing script's
# What the checks by the pointer (*_check.sh of this folder) share: waiting, what a window shows, the
# pointer, the program's windows, pictures, the game window's layout, the servers on loopback and a
# player's installation. Sourced, not run:
#   source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
# The functions read the sourcing script's variables where they say so (pid, work, build, top, shots,
# shot_number, servers_pid).

# The check's name, which its messages begin with: the script's file name without ".sh".
check_name=$(basename "$0" .sh)

fail() {
    echo "$check_name: $*" >&2
    exit 1
}

# Waits until the command succeeds, at most the given seconds of pauses between its tries. The first pauses
# are short (20, 40, 80 ms), as the program's answer to a click or a key often comes at once; then a tenth of a
# second.
wait_for() { # seconds command...
    local left pause=20
    left=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
    shift
    while [ "$left" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep "0.$(printf '%03d' "$pause")"
        left=$((left - pause))
        pause=$((pause * 2 > 100 ? 100 : pause * 2))
    done
    return 1
}

# The X server of the environment takes clients (one just started on a loaded machine may not yet).
display_answers() {
    xdotool getdisplaygeometry >/dev/null 2>&1
}

# --- What a window shows ---------------------------------------------------------------------------------

# A window's place and size as four words, "x y width height" (nothing for a window that is gone): read
# from xdotool's lines, never run as shell.
window_geometry() { # window
    xdotool getwindowgeometry --shell "$1" 2>/dev/null |
        awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
                 END { if (w != "" && h != "") print x + 0, y + 0, w + 0, h + 0 }'
}
# The pointer's place on the screen, "x y".
pointer_place() {
    xdotool getmouselocation --shell 2>/dev/null | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x + 0, y + 0 }'
}
# The picture (xwd) of a window, or of the screen (-root): the copy of the X server's framebuffer file where
# the environment's server has one (xvfb_run's ORB_XVFB_SCREEN; it shows the pointer too), a tenth of the time.
picture_of() { # xwd-target...
    if [ "$*" = -root ] && [ -n "${ORB_XVFB_SCREEN:-}" ] && [ -r "$ORB_XVFB_SCREEN" ]; then
        cat "$ORB_XVFB_SCREEN"
    else
        xwd "$@" -silent 2>/dev/null
    fi
}
# The picture (xwd) of a window or the screen (-root) once it holds still: pictures a tenth of a second
# apart until two in a row are the same, at most the seconds given (then the last: a window that keeps
# moving, as one that animates, is pictured as it is). Instead of a pause before a picture: a window that
# is drawn already is pictured at once, one still drawing when it is done.
still_picture() { # out.xwd seconds xwd-target...
    local out="$1" tenths i
    tenths=$(awk -v s="$2" 'BEGIN { printf "%d", s * 10 }')
    shift 2
    picture_of "$@" > "$out" || return 1
    for ((i = 0; i < tenths; i++)); do
        sleep 0.1
        picture_of "$@" > "$out.next" || break
        if cmp -s "$out" "$out.next"; then
            break
        fi
        mv "$out.next" "$out"
    done
    rm -f "$out.next"
}
# A picture (xwd) as a PNG, through netpbm; the fastest compression, as a check keeps many pictures.
xwd_to_png() { # in.xwd out.png
    xwdtopnm "$1" 2>/dev/null | pnmtopng -compression 1 > "$2" 2>/dev/null
}

# Two pictures (xwd) hold the same pixels in the area (right and bottom excluded), compared through netpbm;
# a picture that cannot be read is no match.
same_area() { # a.xwd b.xwd left top right bottom
    local cut=(pamcut -left "$3" -top "$4" -width $(($5 - $3)) -height $(($6 - $4)))
    xwdtopnm "$1" 2>/dev/null | "${cut[@]}" > "$work/area-a.ppm" 2>/dev/null &&
        xwdtopnm "$2" 2>/dev/null | "${cut[@]}" > "$work/area-b.ppm" 2>/dev/null &&
        [ -s "$work/area-a.ppm" ] && cmp -s "$work/area-a.ppm" "$work/area-b.ppm"
}

# --- The pointer -----------------------------------------------------------------------------------------

# Moves the pointer to a point of the window and waits until it is there. A move with --sync waits for the
# pointer to leave where it was, and a window-relative move to the point the pointer is already on waited
# 15 s before xdotool gave up: that move is left out, and a move that takes longer than a few seconds fails.
pointer_to() { # window x y
    local x y at
    at=$(pointer_place)
    read -r x y _ <<<"$(window_geometry "$1")"
    [ -z "$x" ] || [ "$at" != "$((x + $2)) $((y + $3))" ] || return 0
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" ||
        fail "the pointer did not reach ($2, $3) of window $1 from $at"
}
# As click_in, for a window that may close by itself meanwhile (a card that goes once shown long enough):
# a window already gone is no fault.
click_in_if_shown() { # window x y
    local x='' y='' at
    xdotool windowraise "$1" 2>/dev/null || return 0
    read -r x y _ <<<"$(window_geometry "$1")"
    [ -n "$x" ] && [ -n "$y" ] || return 0
    at=$(pointer_place)
    if [ "$at" != "$((x + $2)) $((y + $3))" ]; then
        timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || return 0
    fi
    click_here
}
# The box that asks a new owner for a town's mana kind grows to its size, then shows its buttons: its OK
# keeps the kind it offers, the first of the player's house.
mana_box_grown() { # window
    local width height
    read -r _ _ width height <<<"$(window_geometry "$1")"
    [ "${width:-0}" -ge 255 ] && [ "${height:-0}" -ge 146 ]
}
answer_mana_box() { # window
    wait_for 5 mana_box_grown "$1" || true
    # Its buttons are drawn once it holds still.
    still_picture "$work/mana-box.xwd" 2 -id "$1" || true
    click_in "$1" 187 124
}
# One click of the left button where the pointer is. xdotool pauses after a click (100 ms unless told), which
# only a second click of a repeat needs: the checks wait on what the program does with it instead.
click_here() {
    xdotool click --delay 0 1
}
# A click of the left button at a point of the window, once the pointer is there.
click_in() { # window x y
    xdotool windowraise "$1"
    pointer_to "$1" "$2" "$3"
    click_here
}
# A click of the left button at a point of a window: the pointer moves there, waited for unless it is there
# already (a move onto the point the pointer is on is never seen: --sync waited out its time), and a move
# that is not seen in 5 s is made without waiting.
click_at() { # window x y
    local x y
    xdotool windowraise "$1"
    read -r x y _ <<<"$(window_geometry "$1")"
    if [ -z "$x" ] || [ "$(pointer_place)" != "$((x + $2)) $((y + $3))" ]; then
        timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || xdotool mousemove --window "$1" "$2" "$3"
    fi
    click_here
}

# A drag with the real mouse: press, a move past the drag threshold, one halfway, the move to the target,
# release, each move waited for. With a picture name, the sourcing script's shot pictures the drag while the
# button is held, before the release.
drag() { # window x y x2 y2 [picture name]
    xdotool windowraise "$1"
    pointer_to "$1" "$2" "$3"
    xdotool mousedown 1
    pointer_to "$1" "$2" $(($3 + 30))
    pointer_to "$1" $((($2 + $4) / 2)) $((($3 + $5) / 2))
    pointer_to "$1" "$4" "$5"
    [ -z "${6:-}" ] || shot "$6"
    xdotool mouseup 1
}

# --- The program's windows (of the process $pid) ---------------------------------------------------------

window_named() { # name pattern: the newest such window
    xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1 || true
}
named_window_shown() { # name pattern
    [ -n "$(window_named "$1")" ]
}

# A numbered picture of a window (or of the screen: -root) in $shots, numbered in the order of the steps,
# taken once the window holds still (at most still_seconds, 3 unless the caller says; 0: at once); its file
# is last_picture.
# With pictures_behind set (a script that never reads its pictures back), the PNG is written while the check
# goes on, one at a time in the order taken, so that no step waits for the conversion; the script calls
# pictures_written before its work folder goes.
numbered_picture() { # name xwd-target...
    local name="$1" png
    shift
    shot_number=$((shot_number + 1))
    png="$shots/$(printf '%02d' "$shot_number")-$name.png"
    # The check's own newest picture, for a look at it: another run may write into the same folder.
    last_picture="$png"
    still_picture "$work/picture.xwd" "${still_seconds:-3}" "$@" || return 0
    if [ -z "${pictures_behind:-}" ]; then
        xwd_to_png "$work/picture.xwd" "$png"
        return
    fi
    pictures_written
    mv "$work/picture.xwd" "$work/picture-$shot_number.xwd"
    (xwd_to_png "$work/picture-$shot_number.xwd" "$png" && rm -f "$work/picture-$shot_number.xwd") &
    picture_job=$!
}
# Waits for the PNG written behind (numbered_picture) and fails when it could not be written.
picture_job=""
pictures_written() {
    local job="$picture_job"
    picture_job=""
    [ -z "$job" ] || wait "$job" || fail "a picture could not be written as PNG"
}

# --- The game window's layout, read from the layout tables the client is built from --------------------

layout_numbers() { # file pattern: the numbers after the first match of the pattern
    grep -m1 -oE -- "$2.*" "$top/$1" | sed -E "s/^$2//" | grep -oE -- '-?[0-9]+' | tr '\n' ' '
}
# The board (tile size, origin, square offset), the hand bar's tiling and the group bar's tiles, in the
# variables the functions below read.
read_game_layout() {
    local value
    read -r tile_w tile_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, TileSize')"
    read -r origin_x origin_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardOrigin')"
    read -r offset_x offset_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardSquareOffset')"
    read -r hand_x hand_y hand_gap card_w card_h <<<"$(layout_numbers orbhold/sui/const/card_layout.cpp 'CPlaneTiling tiling\(')"
    read -r bar_x bar_y _ _ <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CRect, GroupPaneRect')"
    read -r minion_w minion_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, MinionTileSize')"
    read -r tiles_x tiles_y tiles_gap_x tiles_gap_y <<<"$(layout_numbers kestrane/ksui/game/graphics/creature_bar.cpp 'MV2d::CPlaneTiling tiling\(')"
    for value in tile_w tile_h origin_x origin_y offset_x offset_y hand_x hand_y hand_gap card_w card_h bar_x bar_y \
        minion_w minion_h tiles_x tiles_y tiles_gap_x tiles_gap_y; do
        [ -n "${!value}" ] || fail "the layout tables give no $value"
    done
}
# The window point of a square's centre, in the board's own order (red's view, and the cells the tutorial's
# boards are authored in).
square_point() { # x y
    echo $(((($1 - $2 + offset_x) * tile_w / 2) + origin_x)) $(((($1 + $2 + offset_y) * tile_h / 2) + tile_h / 2 + origin_y))
}
# The centre of the hand's card in the given slot.
card_point() { # slot
    echo $((hand_x + $1 * (card_w + hand_gap) + card_w / 2)) $((hand_y + card_h / 2))
}
# The group bar shows the minions of the selected square's group as tiles: tile i in row i % 4 of the bar's
# tiling, its columns swapped (the bar is no board pane).
tile_point() { # minion index
    echo $((bar_x + tiles_x + ($1 / 4 ^ 1) * (minion_w + tiles_gap_x) + minion_w / 2)) \
        $((bar_y + tiles_y + $1 % 4 * (minion_h + tiles_gap_y) + minion_h / 2))
}

# --- The servers on loopback -----------------------------------------------------------------------------

# Signals those of the processes given that are still running jobs of this shell. A process that ended is
# no longer one, and its number may already be another's: numbers come round again within minutes on a busy
# machine, and a stale kill once took down another test's X server.
kill_own() { # [-signal] pid...
    local signal=-TERM p running
    case "${1:-}" in -*) signal=$1; shift ;; esac
    running=" $(jobs -pr | tr '\n' ' ') "
    for p in "$@"; do
        if [ -n "$p" ] && [[ "$running" == *" $p "* ]]; then kill "$signal" "$p" 2>/dev/null || true; fi
    done
}
# Whether the process is still a running job of this shell (see kill_own).
own_running() { # pid
    [ -n "$1" ] && [[ " $(jobs -pr | tr '\n' ' ') " == *" $1 "* ]]
}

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
    local linked="${1:-}" i attempt
    # A port picked free may be taken by a run beside this one before the servers listen on it: the servers
    # script then ends with a word, and they start again on other ports.
    for ((attempt = 0; attempt < 3; attempt++)); do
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
        wait_for 120 bash -c "kill -0 $servers_pid 2>/dev/null || exit 0
            for p in ${ports[*]}; do (exec 3<>/dev/tcp/127.0.0.1/\$p) 2>/dev/null || exit 1; done" ||
            fail "the servers did not open their ports"
        own_running "$servers_pid" && return 0
        wait "$servers_pid" 2>/dev/null || true
        echo "check: the servers did not start ($(tail -n 1 "$work/servers.txt")); again on other ports" >&2
    done
    fail "the servers did not start: $(tail -n 3 "$work/servers.txt")"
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
# The password is typed once the screen is drawn (a click before would miss the edit, and the typing with
# it); with a name, the sourcing script's shot takes a picture before the login is sent.
log_in() { # window password [picture name]
    local i
    for ((i = 0; i < 20; i++)); do
        click_in "$1" 692 76
        if wait_for 0.5 log_has 'screen 1 shown'; then break; fi
    done
    log_has 'screen 1 shown' || fail "Log in showed no login screen"
    still_picture "$work/login-screen.xwd" 3 -id "$1" || fail "no picture of the login screen"
    click_in "$1" 693 145
    xdotool type --delay 20 "$2"
    [ -z "${3:-}" ] || shot "$3"
    click_in "$1" 693 372
    wait_for 30 log_has 'screen 2 shown' || fail "the login did not reach the contents page"
}
