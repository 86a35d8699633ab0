#!/usr/bin/env bash
# Two players on one machine, as they would play: the chat server and the web service on loopback (free
# ports, stopped by their own pid), two clients with a home, settings and sample account each, on the X
# server of the environment. Both log in and enter the lobby, red challenges blue with a double click,
# blue accepts, each chooses a sample deck of its own in the deck dialog (the collection it is checked
# against is downloaded from the web service: no cached copy is there before), they end a few turns with the
# end-turn button (the turn checksums in both logs agree, and both logs name both chosen decks' houses), red
# first dragging its group a square and a card of its hand onto the group with the real mouse each turn, red
# concedes through the game menu, and both are back in the lobby. No file of either player holds a password.
#   two_player_check.sh <orbhold> <build folder> <source folder>
set -euo pipefail
program=$(realpath "$1")
build=$(realpath "$2")
top=$(realpath "$3")
turns=${TWO_PLAYER_TURNS:-3}
work=$(mktemp -d)
chmod 755 "$work"
servers_pid=""
declare -A pid_of password_of main_of game_of
declare -A x_of=([red]=0 [blue]=820)
pids=()
step="start"
cleanup() {
    local code=$?
    if [ "$code" -ne 0 ]; then
        echo "two_player_check: failed at step: $step" >&2
        for who in red blue; do
            echo "--- $who: windows" >&2
            for w in $(xdotool search --all --onlyvisible --pid "${pid_of[$who]:-0}" '' 2>/dev/null); do
                echo "$w '$(xdotool getwindowname "$w")' $(xdotool getwindowgeometry "$w" | tail -2 | tr '\n' ' ')" >&2
            done
            echo "--- $who: program output" >&2
            tail -20 "$work/$who/out.txt" >&2 2>/dev/null || true
            echo "--- $who: log" >&2
            tail -40 "$(log_of "$who" 2>/dev/null)" >&2 2>/dev/null || true
        done
        echo "--- servers" >&2
        tail -20 "$work/servers.txt" >&2 2>/dev/null || true
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "$servers_pid" ]; then
        # The servers script leads a process group of its own: its daemons go with it.
        kill -TERM -- "-$servers_pid" 2>/dev/null || true
        wait "$servers_pid" 2>/dev/null || true
    fi
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Waits until the command succeeds, polling every tenth of a second, at most the given seconds.
wait_for() {
    local seconds="$1"
    shift
    local i tenths
    tenths=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 10 }')
    for ((i = 0; i < tenths; i++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}
# Repeats the action every half second until the player's log shows the line, at most the given seconds
# (a click that came before the window was ready is lost).
act_until_log() { # who pattern seconds action...
    local who="$1" pattern="$2" seconds="$3" i
    shift 3
    for ((i = 0; i < seconds * 2; i++)); do
        "$@"
        if wait_for 0.5 log_has "$who" "$pattern"; then return 0; fi
    done
    return 1
}
fail() {
    echo "two_player_check: $*" >&2
    exit 1
}
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The newest log file a client wrote.
log_of() {
    ls -t "$work/$1/install/Logs"/*.txt 2>/dev/null | head -1
}
log_has() {
    local file
    file=$(log_of "$1") && [ -n "$file" ] && grep -q -- "$2" "$work/$1/install/Logs"/*.txt
}
log_count() {
    cat "$work/$1/install/Logs"/*.txt 2>/dev/null | grep -a -c -- "$2" || true
}
window_of() {
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" --name "${2:-^Orbhold$}" 2>/dev/null | tail -1
}
window_shown() {
    local w
    w=$(window_of "$@") && [ -n "$w" ]
}
click() { # who x y [window name]
    local w
    w=$(window_of "$1" "${4:-^Orbhold$}")
    [ -n "$w" ] || fail "no window of $1"
    xdotool windowraise "$w" mousemove --sync --window "$w" "$2" "$3" click 1
}

step="servers"
web_port=$(free_port)
chat_port=$(free_port)
[ "$web_port" != "$chat_port" ] || chat_port=$(free_port)
setsid "$top/scripts/servers" --build "$build" --state "$work/state" --port "$web_port" \
    --chat-port "$chat_port" > "$work/servers.txt" 2>&1 &
servers_pid=$!
# The sanitizer build of the web service starts slowly on a loaded machine.
wait_for 120 bash -c "(exec 3<>/dev/tcp/127.0.0.1/$web_port) 2>/dev/null && (exec 3<>/dev/tcp/127.0.0.1/$chat_port) 2>/dev/null" ||
    fail "the servers did not open their ports"


while read -r login password; do
    case "$login" in '' | '#'*) continue ;; esac
    password_of[$login]="$password"
done < "$top/data/servers/sample-accounts.txt"

# Each player: an installation of its own (the build's, with its own writable folders), settings naming
# the web service and the account, and a home folder.
start_player() {
    local who="$1" dir="$work/$1"
    mkdir -p "$dir/install/Logs" "$dir/settings" "$dir/home"
    for entry in "$build/home"/*; do
        case "$(basename "$entry")" in
            Logs) ;;
            Cache | Decks) cp -r "$entry" "$dir/install/" ;;
            *) ln -s "$entry" "$dir/install/" ;;
        esac
    done
    rm -f "$dir/install/Cache/$who.dacl"
    # Level 7: the log names the target under a dragged card.
    printf '[UserInput]\nLogin=sz:%s\n[Servers]\nConfigSite=sz:127.0.0.1:%s\n[Debug]\nLogLevel=dword:7\n' "$who" "$web_port" \
        > "$dir/settings/Orbhold.ini"
    (cd "$dir/install" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$dir/home" \
        ORBHOLD_CONFIG_DIR="$dir/settings" QT_QPA_PLATFORM=xcb "$program" > "$dir/out.txt" 2>&1) &
    pid_of[$who]=$!
    pids+=("$!")
}

# A box or dialog: the newest top-level window of the player besides the main one.
newest_window() {
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" '' 2>/dev/null | grep -vx "${main_of[$1]}" | sort -n | tail -1
}
box_shown() {
    local w
    w=$(newest_window "$1") && [ -n "$w" ]
}
# Clicks OK (or Yes) of the newest box; its size tells the layout of its buttons.
answer_box() { # who [ok|yes]
    local w width height right row
    w=$(newest_window "$1")
    eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
    width=$WIDTH height=$HEIGHT
    if [ "$width" -gt 400 ]; then
        right=430 row=217
    elif [ "$height" -lt 200 ]; then
        right=291 row=86
    else
        right=282 row=203
    fi
    xdotool windowraise "$w"
    if [ "${2:-ok}" = yes ]; then
        xdotool mousemove --sync --window "$w" 123 $((row + 13)) click 1
    else
        xdotool mousemove --sync --window "$w" $((right - 40)) $((row + 13)) click 1
    fi
}

enter_lobby() {
    local who="$1"
    step="$who: the first screen"
    wait_for 30 window_shown "$who" || fail "no window of $who"
    main_of[$who]=$(window_of "$who")
    # Side by side, so that no window covers the other player's.
    xdotool windowmove --sync "${main_of[$who]}" "${x_of[$who]}" 0
    step="$who: the login screen"
    act_until_log "$who" 'screen 1 shown' 10 click "$who" 692 76 || fail "no login screen for $who"
    # The account is filled in from the settings; the password is typed into its edit.
    click "$who" 693 145
    xdotool type --delay 20 "${password_of[$who]}"
    click "$who" 693 372
    step="$who: the contents screen"
    wait_for 20 log_has "$who" 'screen 2 shown' || fail "no contents screen for $who"
    # The first link of the page: the lobby.
    xdotool windowfocus --sync "$(window_of "$who")" key Tab key Return
    step="$who: the message of the day"
    wait_for 30 log_has "$who" 'Yielding to Message of the Day' || fail "no message of the day for $who"
    wait_for 10 box_shown "$who" || fail "the message of the day has no window"
    answer_box "$who"
    step="$who: the lobby"
    wait_for ${LOBBY_WAIT:-30} log_has "$who" 'screen 3 shown' || fail "no lobby for $who"
}

start_player red
enter_lobby red
start_player blue
enter_lobby blue
echo "two_player_check: both players are in the lobby"

# The player's top-level windows other than the given one, newest last.
other_windows() { # who window
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" '' 2>/dev/null | grep -vx "$2" || true
}
dialog_of() { # who: the newest window besides the main one
    other_windows "$1" "${main_of[$1]}" | tail -1
}
click_in() { # window x y
    xdotool windowraise "$1" mousemove --sync --window "$1" "$2" "$3" click 1
}


# Red's list shows blue on its top row (the latest arrival); a double click there challenges.
step="red: the challenge"
wait_for 20 log_has red "++AL(blue)" || fail "red's lobby never listed blue"
click_in "${main_of[red]}" 60 61
xdotool click --repeat 2 --delay 80 1
step="red: the challenge's terms"
wait_for 10 box_shown red || fail "no challenge dialog for red"
compose=$(newest_window red)
click_in "$compose" 325 390
wait_for 10 bash -c "! xdotool search --all --onlyvisible --pid ${pid_of[red]} '' | grep -qx $compose" ||
    fail "Send did not close the challenge dialog"
step="blue: the challenge"
wait_for 20 box_shown blue || fail "no challenge reached blue"
click_in "$(newest_window blue)" 79 307
# Each player chooses its sample deck in the deck dialog.
for who in red blue; do
    step="$who: the deck"
    wait_for 20 bash -c "[ -n \"\$(xdotool search --all --onlyvisible --pid ${pid_of[$who]} --name 'Choose Your Deck')\" ]" ||
        fail "no deck dialog for $who"
    chooser=$(xdotool search --all --onlyvisible --pid "${pid_of[$who]}" --name 'Choose Your Deck' | tail -1)
    # The dialog opens in the player's deck folder, whose only deck is the sample: a double click on the
    # first row of the file list opens it.
    click_in "$chooser" 160 78
    xdotool click --repeat 2 --delay 80 1
    closed=""
    wait_for 10 bash -c "! xdotool search --all --onlyvisible --pid ${pid_of[$who]} '' | grep -qx $chooser" && closed=1
    [ -n "$closed" ] || fail "$who's deck dialog did not close"
done
step="both: the game begins"
for who in red blue; do
    wait_for 30 log_has "$who" 'CKSGV: the game begins' || fail "$who's game did not begin"
done
step="both: the downloaded collections"
for who in red blue; do
    expected=$(awk -v who="$who" '$1 == who { print $2 "," $3 }' "$top/data/servers/sample-collections.txt" | sort -t, -k1,1n)
    [ -n "$expected" ] || fail "$who has no sample collection"
    got=$(tr -d '\r' < "$work/$who/install/Cache/$who.dacl" 2>/dev/null | grep -v '^\*\*' || true)
    [ "$got" = "$expected" ] || fail "$who's cached collection is not the web service's: $got"
done
for who in red blue; do
    wait_for 10 bash -c "[ -n \"\$(xdotool search --all --onlyvisible --pid ${pid_of[$who]} --name '^Orbhold$' | grep -vx ${main_of[$who]})\" ]" ||
        fail "$who has no game window"
    game_of[$who]=$(xdotool search --all --onlyvisible --pid "${pid_of[$who]}" --name '^Orbhold$' | grep -vx "${main_of[$who]}" | tail -1)
    xdotool windowmove --sync "${game_of[$who]}" "${x_of[$who]}" 650
done


# The game window's geometry, read from the layout tables the client is built from: the board's origin in
# the window, the tile size and the board's square offset place a square; the hand bar's tiling places the
# cards of the hand.
layout_numbers() { # file pattern: the numbers after the first match of the pattern
    grep -m1 -oE -- "$2.*" "$top/$1" | sed -E "s/^$2//" | grep -oE -- '-?[0-9]+' | tr '\n' ' '
}
read -r tile_w tile_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, TileSize')"
read -r origin_x origin_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardOrigin')"
read -r offset_x offset_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardSquareOffset')"
read -r hand_x hand_y hand_gap card_w card_h <<<"$(layout_numbers orbhold/sui/const/card_layout.cpp 'CPlaneTiling tiling\(')"
for value in tile_w tile_h origin_x origin_y offset_x offset_y hand_x hand_y hand_gap card_w card_h; do
    [ -n "${!value}" ] || fail "the layout tables give no $value"
done
# The window point of a square of red's view (red's view is the board's own order): the centre of its diamond.
square_point() { # x y
    echo $(((($1 - $2 + offset_x) * tile_w / 2) + origin_x)) $(((($1 + $2 + offset_y) * tile_h / 2) + tile_h / 2 + origin_y))
}
# The centre of the hand's card in the given slot.
card_point() { # slot
    echo $((hand_x + $1 * (card_w + hand_gap) + card_w / 2)) $((hand_y + card_h / 2))
}
# A drag with the real mouse: press, a move past the drag threshold, the move to the target, release.
drag() { # window x y x2 y2
    xdotool windowraise "$1" mousemove --sync --window "$1" "$2" "$3" mousedown 1 \
        mousemove --sync --window "$1" "$2" $(($3 + 30)) mousemove --sync --window "$1" "$4" "$5" mouseup 1
}


# Red's first group: where the board's set-up put it, in each player's own view (red's log names it $1).
group_start() { # who
    cat "$work/$1/install/Logs"/*.txt | grep -a -m1 -oE 'on Minion %[0-9]+ \$1#0 <[0-9]+, [0-9]+>' |
        grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>'
}
cell_text() { # x y: as the log writes a cell
    printf '<%02d, %02d>' "$1" "$2"
}
# Each turn red drags its group one square along the row, away from its start and back on the next turn (a
# square it stood on can be entered), and then a card of its hand onto the group. The card's drop must reach
# the game over the group's square (the drag's target line, logged at level 7); the move must go out with
# the orders and be carried out in both clients, blue's in its own view, the board turned half round.
read -r red_x red_y <<<"$(group_start red)"
read -r blue_x blue_y <<<"$(group_start blue)"
[ -n "$red_y" ] && [ -n "$blue_y" ] || fail "the logs name no square of red's group"
red_x=$((10#$red_x)) red_y=$((10#$red_y)) blue_x=$((10#$blue_x)) blue_y=$((10#$blue_y))
mirror_x=$((red_x + blue_x)) mirror_y=$((red_y + blue_y))
play_with_mouse() { # turn
    local turn="$1" slot ups point to_x to_y
    step="turn $turn: red drags its group"
    to_x=$((turn % 2 == 1 ? red_x - 1 : red_x + 1)) to_y=$red_y
    # shellcheck disable=SC2046 # each point is two words
    drag "${game_of[red]}" $(square_point "$red_x" "$red_y") $(square_point "$to_x" "$to_y")
    moves_from="$(cell_text "$red_x" "$red_y")"
    moves_to="$(cell_text "$to_x" "$to_y")"
    blue_from="$(cell_text $((mirror_x - red_x)) $((mirror_y - red_y)))"
    blue_to="$(cell_text $((mirror_x - to_x)) $((mirror_y - to_y)))"
    step="turn $turn: red drags a card"
    slot=$(((turn - 1) % 5))
    ups=$(log_count red ': left up')
    point=$(square_point "$red_x" "$red_y")
    # shellcheck disable=SC2046 # each point is two words
    drag "${game_of[red]}" $(card_point "$slot") $point
    wait_for 10 bash -c "[ \$(cat $work/red/install/Logs/*.txt | grep -a -c ': left up') -gt $ups ]" ||
        fail "the card in slot $slot was not dragged"
    # The target the card was over: the group, one of its minions or the square, as the card's kind asks.
    log_has red "(${point/ /, }): [^:]*$(cell_text "$red_x" "$red_y"):" ||
        fail "the card was not dropped on red's group at $(cell_text "$red_x" "$red_y") (pixel $point)"
    red_x=$to_x red_y=$to_y
}
# After the turn: the move went with red's orders, and both clients carried it out.
check_move() { # turn
    step="turn $1: the group's move"
    wait_for 20 bash -c "[ \$(cat $work/red/install/Logs/*.txt | grep -a -c 'Sending [0-9]* trainees, [0-9]* spells\\?, 1 move\\.') -ge $1 ]" ||
        fail "red's orders of turn $1 hold no move"
    wait_for 20 log_has red "Group \\\$1 $moves_from moves from Square $moves_from to Square $moves_to " ||
        fail "red did not move its group from $moves_from to $moves_to"
    wait_for 20 log_has blue "Group \\\$1 $blue_from moves from Square $blue_from to Square $blue_to " ||
        fail "blue did not see red's group move from $blue_from to $blue_to"
}

# Each turn: both players press the end-turn button once their orders are open; the turn's checksums
# are compared by both clients.
for ((turn = 1; turn <= turns; turn++)); do
    step="turn $turn"
    for who in red blue; do
        # The game's start logs a checksum too: the one that opens turn t, once the moves and battles of the
        # turn before have been shown, is the t-th.
        wait_for 20 bash -c "[ \$(cat $work/$who/install/Logs/*.txt | grep -c 'CHECKSUM: ok') -ge $turn ]" ||
            fail "$who: no checksum for turn $((turn - 1))"
        if [ "$who" = red ]; then play_with_mouse "$turn"; fi
        wait_for 20 bash -c "xdotool windowraise ${game_of[$who]} mousemove --sync --window ${game_of[$who]} 740 550 click 1 >/dev/null;
            sleep 0.2; cat $work/$who/install/Logs/*.txt | grep -Eq 'SUBMITS ORDERS FOR TURN $turn[^0-9]*\$'" ||
            fail "$who: the end-turn button did not end turn $turn"
    done
    check_move "$turn"
done
step="the decks"
# The house each player's deck gave it, as its own log recorded the handshake; the other log must agree.
house_in() { # log owner, player index
    cat "$work/$1/install/Logs"/*.txt | grep -a -o "CKSGV: player $2 [^ ]* [0-9]*" | head -1 | awk '{print $NF}'
}
for index in 0 1; do
    [ -n "$(house_in red $index)" ] || fail "red's log has no house for player $index"
    [ "$(house_in red $index)" = "$(house_in blue $index)" ] ||
        fail "the players' houses differ: player $index is $(house_in red $index) for red, $(house_in blue $index) for blue"
done
[ "$(house_in red 0)" != "$(house_in red 1)" ] || fail "both players have house $(house_in red 0): the sample decks are not their own"
step="the checksums"
for who in red blue; do
    wait_for 20 bash -c "[ \$(cat $work/$who/install/Logs/*.txt | grep -c 'CHECKSUM: ok') -ge $((turns + 1)) ]" ||
        fail "$who: fewer than $turns checksums agreed"
    if cat "$work/$who/install/Logs"/*.txt | grep -q 'CHECKSUM: error'; then fail "$who: a checksum differed"; fi
done
red_sums=$(cat "$work/red/install/Logs"/*.txt | grep -a -o 'L: .*' | awk -v n="$turns" 'NR <= n')
blue_sums=$(cat "$work/blue/install/Logs"/*.txt | grep -a -o 'L: .*' | awk -v n="$turns" 'NR <= n')
[ "$red_sums" = "$blue_sums" ] || fail "the two logs hold different checksums: $red_sums / $blue_sums"

# A window of the player besides its main and game windows (the menu, a box), newest first.
popup_of() {
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" '' 2>/dev/null |
        grep -vx -e "${main_of[$1]}" -e "${game_of[$1]}" | sort -n | tail -1
}
popup_shown() {
    local w
    w=$(popup_of "$1") && [ -n "$w" ]
}
back_in_lobby() {
    [ "$(log_count "$1" 'screen 3 shown')" -ge 2 ]
}

# Red concedes: the menu button, the menu's Concede, Yes to its question.
step="red: the game menu"
click_in "${game_of[red]}" 740 586
wait_for 10 popup_shown red || fail "the menu button opened no menu"
menu=$(popup_of red)
click_in "$menu" 64 21
step="red: the concession's question"
wait_for 10 bash -c "xdotool search --all --onlyvisible --pid ${pid_of[red]} '' | grep -vx -e ${main_of[red]} -e ${game_of[red]} -e $menu | grep -q ." ||
    fail "no question before the concession"
answer_box red yes
# Both are told the result in a box; each goes back to the lobby once it is answered.
step="both: back in the lobby"
for ((i = 0; i < 60; i++)); do
    back_in_lobby red && back_in_lobby blue && break
    for who in red blue; do
        if ! back_in_lobby "$who" && popup_shown "$who"; then answer_box "$who" ok; fi
    done
    sleep 0.5
done
for who in red blue; do
    back_in_lobby "$who" || fail "$who is not back in the lobby"
done
step="both: the result"
# Each side was told its own result: the one who conceded lost, the other won.
for pair in "red lost" "blue won"; do
    read -r who result <<<"$pair"
    [ "$(log_count "$who" "Local player has $result")" -eq 1 ] ||
        fail "$who was not told once that it $result ($(log_count "$who" 'Local player has') result lines)"
done

step="no password in any file"
for who in red blue; do
    for owner in red blue; do
        if grep -rl --binary-files=text -F -- "${password_of[$owner]}" "$work/$who" >/dev/null 2>&1; then
            fail "a file of $who holds $owner's password: $(grep -rl -F -- "${password_of[$owner]}" "$work/$who")"
        fi
    done
done
echo "two_player_check: login, lobby, challenge, $turns turns, concession, the results and the way back passed"
