#!/usr/bin/env bash
# Two players on one machine, as they would play: the chat server and the web service on loopback (free
# ports, stopped by their own pid), two clients with a home, settings and sample account each, on the X
# server of the environment. Both log in and enter the lobby, red challenges blue with a double click,
# blue accepts, each chooses a sample deck of its own in the deck dialog (the collection it is checked
# against is downloaded from the web service: no cached copy is there before), they end a few turns with the
# end-turn button (the turn checksums in both logs agree, and both logs name both chosen decks' houses), red
# first dragging its group a square and a card of its hand onto the board with the real mouse each turn
# (refused while it has no mana), training a novice of its keep into mana on the first turn and casting a
# card that mana pays for on a later one (both logs carry the training and the cast out alike), red concedes
# through the game menu, and both are back in the lobby. No file of either player holds a password.
# With TWO_PLAYER_RESTART set, blue's program is killed after the turns and started again: once blue is back
# in the lobby it is offered the game it left, takes it up from its log, red's wait for it closes, and the
# game goes on to red's concession.
# With TWO_PLAYER_LINKED set, two chat servers are linked over one account store and blue plays on the
# second (its settings save that server's port): they meet in the lobby and play across the link; after the
# turns the operator cuts the link, which comes back by itself: to each the other drops and returns, each
# one's wait closes with the other's return, and the game goes on in step to red's concession.
# Every game is the same on each run: both clients fix the game's seed through the developer switch for
# it, and their deals through the test's seam for them.
# With TWO_PLAYER_VICTORY naming an artifacts folder, the game is played to its end instead: red trains recruits into its group on the first
# turn and its group marches a square a turn towards blue's keep, beats its defenders and takes it; both
# clients are told the result (red won, blue lost) and go back to the lobby, and a picture of the screen is
# kept for every step. On the way the game menu must show its buttons' words and its switches' boxes and
# words, each player its own keep in its own colour, and red's end of turn that it waits for blue.
#   two_player_check.sh <orbhold> <build folder> <source folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
program=$(realpath "$1")
build=$(realpath "$2")
top=$(realpath "$3")
turns=${TWO_PLAYER_TURNS:-3}
shots=${TWO_PLAYER_VICTORY:-}
seed=${TWO_PLAYER_SEED:-1}
turn_limit=${TWO_PLAYER_TURN_LIMIT:-24}
if [ -n "$shots" ]; then
    mkdir -p "$shots"
    rm -f "$shots"/*.png
    shots=$(realpath "$shots")
fi
shot_number=0
# The pictures are only kept, never read back: each is written as PNG while the check goes on.
pictures_behind=1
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
        shot "failure" || true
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
        echo "--- web service: log" >&2
        tail -20 "$work/state/web/web.log" >&2 2>/dev/null || true
    fi
    [ -z "$picture_job" ] || wait "$picture_job" 2>/dev/null || true
    kill_own "${pids[@]}"
    # The programs write their logs as they go down: the folder goes once they are gone.
    local pid i
    for pid in "${pids[@]}"; do
        for i in $(seq 1 100); do own_running "$pid" || break; sleep 0.1; done
        kill_own -KILL "$pid"
    done
    stop_servers
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Repeats the action every half second until the player's logs show the line more often than the count,
# at most the given seconds (a click that came before the window was ready is lost).
act_until_log() { # who pattern seconds x y count: a click at the point
    local who="$1" pattern="$2" seconds="$3" i
    for ((i = 0; i < seconds * 2; i++)); do
        click "$who" "$4" "$5"
        if wait_for 0.5 logged_more "$who" "$pattern" "$6"; then return 0; fi
    done
    return 1
}
port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A picture of the whole screen (both players' windows side by side), numbered in the order of the steps;
# only when the game is played to its end.
shot() { # name
    [ -n "$shots" ] || return 0
    numbered_picture "$1" -root
}

# The newest log file a client wrote.
log_of() {
    ls -t "$work/$1/install/Logs"/*.txt 2>/dev/null | head -1
}
log_has() {
    local file
    file=$(log_of "$1") && [ -n "$file" ] && grep -q -- "$2" "$work/$1/install/Logs"/*.txt
}
logged_times() { # who pattern count: the log holds the line at least that often
    [ "$(log_count "$1" "$2")" -ge "$3" ]
}
log_count() {
    cat "$work/$1/install/Logs"/*.txt 2>/dev/null | grep -a -c -- "$2" || true
}
window_of() {
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" --name "${2:-^Orbhold( - |$)}" 2>/dev/null | tail -1
}
window_shown() {
    local w
    w=$(window_of "$@") && [ -n "$w" ]
}
click() { # who x y [window name]
    local w
    w=$(window_of "$1" "${4:-^Orbhold( - |$)}")
    [ -n "$w" ] || fail "no window of $1"
    xdotool windowraise "$w"
    pointer_to "$w" "$2" "$3"
    xdotool click 1
}

step="servers"
linked=${TWO_PLAYER_LINKED:+--linked}
start_servers $linked


while read -r login password; do
    case "$login" in '' | '#'*) continue ;; esac
    password_of[$login]="$password"
done < "$top/data/servers/sample-accounts.txt"

# Each player: an installation of its own (the build's, with its own writable folders), settings naming
# the web service and the account, and a home folder.
start_player() {
    prepare_player "$1"
    launch_player "$1"
}
prepare_player() {
    local who="$1" dir="$work/$1"
    mkdir -p "$dir/install/Logs" "$dir/settings" "$dir/home"
    install_home "$dir/install"
    rm -f "$dir/install/Cache/$who.dacl"
    # Level 7: the log names the target under a dragged card. On linked servers blue's saved lobby port is
    # the second server's, which its client then tries first.
    {
        [ -z "$linked" ] || [ "$who" != blue ] || printf 'KSPort=dword:%s\n' $((chat_port + 1))
        printf '[UserInput]\nLogin=sz:%s\n[Servers]\nConfigSite=sz:127.0.0.1:%s\n[Transport]\nTlsCaFile=sz:%s\n[Debug]\nLogLevel=dword:7\n' \
            "$who" "$web_port" "$work/state/tls/ca.pem"
    } > "$dir/settings/Orbhold.ini"
    # Every game fixes its seed, so that each run plays the same game: the developer switch, which only a
    # machine of the trusted domains honours (this one, named so here), and which a game honours only when
    # both players have it. The deals are fixed too (launch_player).
    printf 'TerrainSeedNum=dword:%s\n[Config]\nTerrainSeed=dword:1\nTrustedDomains=sz:%s\n' "$seed" "$(hostname)" \
        >> "$dir/settings/Orbhold.ini"
}
launch_player() {
    local who="$1" dir="$work/$1"
    # Each client deals its deck with a seed of its own, fixed through the test's seam for it.
    (cd "$dir/install" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$dir/home" \
        ORBHOLD_CONFIG_DIR="$dir/settings" ORBHOLD_DEAL_SEED="$((seed * 2 + $([ "$who" = red ] && echo 0 || echo 1)))" \
        QT_QPA_PLATFORM=xcb "$program" > "$dir/out.txt" 2>&1) &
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
# Clicks OK (or Yes) of the newest box once it holds still (a box grows to its size before its buttons are
# drawn); its size tells the layout of its buttons. A box that went meanwhile (the other side's answer, or
# this side's last one still closing) is no fault: the caller waits for what the answer leads to.
answer_box() { # who [ok|yes]
    local w WIDTH='' HEIGHT='' right row
    w=$(newest_window "$1") && [ -n "$w" ] || return 0
    still_picture "$work/$1-box.xwd" 3 -id "$w" || return 0
    read -r _ _ WIDTH HEIGHT <<<"$(window_geometry "$w")"
    [ -n "$WIDTH" ] && [ -n "$HEIGHT" ] || return 0
    if [ "$WIDTH" -gt 400 ]; then
        right=430 row=217
    elif [ "$HEIGHT" -lt 200 ]; then
        right=291 row=86
    else
        right=282 row=203
    fi
    if [ "${2:-ok}" = yes ]; then
        click_in_if_shown "$w" 123 $((row + 13))
    else
        click_in_if_shown "$w" $((right - 40)) $((row + 13))
    fi
}

# Whether the player's logs hold the line more often than the given count (the logs of an earlier run of
# the player's program stay in its folder).
logged_more() { # who pattern count
    [ "$(log_count "$1" "$2")" -gt "$3" ]
}
enter_lobby() {
    local who="$1" logins contents motds lobbies
    logins=$(log_count "$who" 'screen 1 shown')
    contents=$(log_count "$who" 'screen 2 shown')
    motds=$(log_count "$who" 'Yielding to Message of the Day')
    lobbies=$(log_count "$who" 'screen 3 shown')
    step="$who: the first screen"
    wait_for 30 window_shown "$who" || fail "no window of $who"
    main_of[$who]=$(window_of "$who")
    # Side by side, so that no window covers the other player's.
    xdotool windowmove --sync "${main_of[$who]}" "${x_of[$who]}" 0
    step="$who: the login screen"
    act_until_log "$who" 'screen 1 shown' 10 692 76 "$logins" || fail "no login screen for $who"
    # The account is filled in from the settings; the password is typed into its edit, once the screen is
    # drawn (a click before would miss the edit, and the typing with it).
    still_picture "$work/$who-login.xwd" 3 -id "${main_of[$who]}" || fail "no picture of $who's login screen"
    click "$who" 693 145
    xdotool type --delay 20 "${password_of[$who]}"
    click "$who" 693 372
    step="$who: the contents screen"
    wait_for 20 logged_more "$who" 'screen 2 shown' "$contents" || fail "no contents screen for $who"
    # The first link of the page: the lobby.
    xdotool windowfocus --sync "$(window_of "$who")" key Tab key Return
    step="$who: the message of the day"
    wait_for 30 logged_more "$who" 'Yielding to Message of the Day' "$motds" || fail "no message of the day for $who"
    wait_for 10 box_shown "$who" || fail "the message of the day has no window"
    answer_box "$who"
    step="$who: the lobby"
    # A box can hold still before its buttons are drawn, and a click then misses them: while the box is still
    # there and the lobby has not come, it is answered again, as a player would.
    local tries
    for tries in 1 2; do
        wait_for 10 logged_more "$who" 'screen 3 shown' "$lobbies" && break
        box_shown "$who" && answer_box "$who"
    done
    wait_for ${LOBBY_WAIT:-30} logged_more "$who" 'screen 3 shown' "$lobbies" || fail "no lobby for $who"
}

start_player red
enter_lobby red
shot "red-in-lobby"
start_player blue
enter_lobby blue
shot "blue-in-lobby"
echo "two_player_check: both players are in the lobby"

# The player's top-level windows other than the given one, newest last.
other_windows() { # who window
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" '' 2>/dev/null | grep -vx "$2" || true
}
dialog_of() { # who: the newest window besides the main one
    other_windows "$1" "${main_of[$1]}" | tail -1
}


# Red's list shows blue on its top row (the latest arrival); a double click there challenges.
step="red: the challenge"
wait_for 20 log_has red "++AL(blue)" || fail "red's lobby never listed blue"
click_in "${main_of[red]}" 60 61
xdotool click --repeat 2 --delay 80 1
step="red: the challenge's terms"
wait_for 10 box_shown red || fail "no challenge dialog for red"
compose=$(newest_window red)
shot "challenge-terms"
click_in "$compose" 325 390
wait_for 10 bash -c "! xdotool search --all --onlyvisible --pid ${pid_of[red]} '' | grep -qx $compose" ||
    fail "Send did not close the challenge dialog"
step="blue: the challenge"
wait_for 20 box_shown blue || fail "no challenge reached blue"
shot "challenge-received"
click_in "$(newest_window blue)" 79 307
# Each player chooses its sample deck in the deck dialog.
for who in red blue; do
    step="$who: the deck"
    wait_for 20 bash -c "[ -n \"\$(xdotool search --all --onlyvisible --pid ${pid_of[$who]} --name 'Choose Your Deck')\" ]" ||
        fail "no deck dialog for $who"
    chooser=$(xdotool search --all --onlyvisible --pid "${pid_of[$who]}" --name 'Choose Your Deck' | tail -1)
    shot "$who-deck"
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
    wait_for 10 bash -c "[ -n \"\$(xdotool search --all --onlyvisible --pid ${pid_of[$who]} --name '^Orbhold( - |$)' | grep -vx ${main_of[$who]})\" ]" ||
        fail "$who has no game window"
    game_of[$who]=$(xdotool search --all --onlyvisible --pid "${pid_of[$who]}" --name '^Orbhold( - |$)' | grep -vx "${main_of[$who]}" | tail -1)
    xdotool windowmove --sync "${game_of[$who]}" "${x_of[$who]}" 650
done
shot "game-begins"

# The game window's geometry, read from the layout tables the client is built from (a square of red's view:
# red's view is the board's own order).
read_game_layout

# Red's first group: where the board's set-up put it, in each player's own view (red's log names it $1).
group_start() { # who
    cat "$work/$1/install/Logs"/*.txt | grep -a -m1 -oE 'on Minion %[0-9]+ \$1#0 <[0-9]+, [0-9]+>' |
        grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>'
}
cell_text() { # x y: as the log writes a cell
    printf '<%02d, %02d>' "$1" "$2"
}
# Each turn red drags its group one square along the row, away from its start and back on the next turn (a
# square it stood on can be entered), and drags a card of its hand onto the board. The card's drop must reach
# the game over the square aimed at (the drag's target line, logged at level 7, with the cursor and the
# verdict); the move must go out with the orders and be carried out in both clients, blue's in its own view,
# the board turned half round. The group starts on red's keep.
read -r red_x red_y <<<"$(group_start red)"
read -r blue_x blue_y <<<"$(group_start blue)"
[ -n "$red_y" ] && [ -n "$blue_y" ] || fail "the logs name no square of red's group"
red_x=$((10#$red_x)) red_y=$((10#$red_y)) blue_x=$((10#$blue_x)) blue_y=$((10#$blue_y))
mirror_x=$((red_x + blue_x)) mirror_y=$((red_y + blue_y))
keep_x=$red_x keep_y=$red_y
# Blue's keep in red's view: where blue's group stands at the start (red's log names it $2).
read -r enemy_x enemy_y <<<"$(cat "$work/red/install/Logs"/*.txt | grep -a -m1 -oE 'on Minion %[0-9]+ \$2#0 <[0-9]+, [0-9]+>' |
    grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>')"
[ -n "${enemy_y:-}" ] || fail "red's log names no square of blue's group"
enemy_x=$((10#$enemy_x)) enemy_y=$((10#$enemy_y))

# The keep's pane, from the layout tables: its novice buttons fill the lower row of slots from the left (a
# keep's pane has no offset, and the novices trained in a turn leave at its end), and a novice released over
# a mana target of the pane is trained into that mana. The targets are listed in the order of the mana bits.
read -r slot_x slot_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, NoviceSlotOrigin')"
read -r row_dx row_dy <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceRowStep')"
read -r step_dx step_dy <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceSlotStep')"
read -r slot_w slot_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceSlotSize')"
for value in slot_x slot_y row_dx row_dy step_dx step_dy slot_w slot_h; do
    [ -n "${!value}" ] || fail "the layout tables give no $value"
done
read -r -a mana_rects <<<"$(sed -n '/kManaTargetRects\[6\] = {/,/};/p' "$top/kestrane/ksui/game/graphics/novice_button.cpp" |
    grep -oE 'CRect\([-0-9, ]+\)' | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
[ "${#mana_rects[@]}" -eq 24 ] || fail "the training targets give ${#mana_rects[@]} numbers for six mana rectangles"
novice_point() { # slot of the lower row
    echo $((slot_x + row_dx + $1 * step_dx + slot_w / 2)) $((slot_y + row_dy + $1 * step_dy + slot_h / 2))
}
read -r -a recruit_rects <<<"$(sed -n '/kRecruitTargetRects\[2\] = {/,/};/p' "$top/kestrane/ksui/game/graphics/novice_button.cpp" |
    grep -oE 'CRect\([-0-9, ]+\)' | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
[ "${#recruit_rects[@]}" -eq 8 ] || fail "the training targets give ${#recruit_rects[@]} numbers for two recruit rectangles"
recruit_point() { # class 1 (swordsman) or 2 (archer): the centre of its target
    local k=$((($1 - 1) * 4))
    echo $(((recruit_rects[k] + recruit_rects[k + 2]) / 2)) $(((recruit_rects[k + 1] + recruit_rects[k + 3]) / 2))
}
mana_index() { # mana bit: its place 0-5 in the order of the bits
    local i=0
    while [ $((1 << i)) -lt "$1" ]; do i=$((i + 1)); done
    echo "$i"
}
mana_point() { # mana bit: the centre of its target
    local k=$(($(mana_index "$1") * 4))
    echo $(((mana_rects[k] + mana_rects[k + 2]) / 2)) $(((mana_rects[k + 1] + mana_rects[k + 3]) / 2))
}
# A house's two mana kinds as bits, from the house and mana tables: its keep trains them, and a card's cost
# names amounts of its house's two kinds.
mana_bit() { # name
    grep -oE "kMana$1( = |\{)[0-9]+" "$top/orbhold/selements/mana.h" | grep -oE '[0-9]+$'
}
house_manas() { # house
    local name bits=()
    for name in $(sed -n '/HouseManaPairs() {/,/};/p' "$top/orbhold/selements/houses.cpp" |
        grep -oE '\{k[A-Za-z]+, k[A-Za-z]+\}' | sed -n "$(($1 + 1))p" | grep -oE 'kMana[A-Za-z]+'); do
        bits+=("$(mana_bit "${name#kMana}")")
    done
    echo "${bits[@]}"
}
red_house=$(cat "$work/red/install/Logs"/*.txt | grep -a -o "CKSGV: player [01] red [0-9]*" | head -1 | awk '{print $NF}')
read -r red_first red_second <<<"$(house_manas "${red_house:-0}")"
[ -n "$red_second" ] || fail "red's house ${red_house:-(none)} has no two mana kinds"

# Red's mana pool: what its structures produced at the start of the turn (the log's last pool line: the
# house letter, then a letter and an amount per mana kind in the order of the bits), and what it trained since.
pool=()
read_pool() {
    local line
    line=$(cat "$work/red/install/Logs"/*.txt | grep -a -o 'Mana: [^ ]*' | tail -1)
    line=${line#Mana: }
    read -r -a pool <<<"$(grep -oE -- '-?[0-9]+' <<<"${line:1}" | tr '\n' ' ')"
    [ "${#pool[@]}" -eq 6 ] || fail "red's log has no mana pool line"
}
# Red's hand: the card of each slot as the log's hand lines last named it ("-" for none). A card of
# another house's version ("id:house") is left out.
hand=()
read_hand() {
    read -r -a hand <<<"$(cat "$work/red/install/Logs"/*.txt | grep -a -oE 'HAND :[0-9:]+@[0-9]+' |
        awk -F'[ @]' '{ sub(/^:/, "", $2); card[$3] = $2 }
                      END { for (s = 0; s < 5; s++) printf "%s ", (s in card && card[s] !~ /:/) ? card[s] : "-" }')"
}
# A card's name and target kind (the card data), and the amounts of its cost per mana bit (the cost table
# red's client read: "<id>:<first>:<second>:<house>:<rarity>").
card_field() { # card column
    awk -F'\t' -v id="$1" -v column="$2" '$1 == id { print $column; exit }' "$top"/data/cards/*.tsv
}
card_needs() { # card: six amounts in the order of the bits, nothing for an unknown card
    local first second house b1 b2 need=(0 0 0 0 0 0)
    IFS=: read -r _ first second house _ <<<"$(grep -a -m1 "^$1:" "$work/red/install/Cache/Orbhold.nsc")"
    [ -n "$house" ] || return 0
    read -r b1 b2 <<<"$(house_manas "$house")"
    [ -n "$b1" ] && need[$(mana_index "$b1")]=$((need[$(mana_index "$b1")] + first))
    [ -n "$b2" ] && need[$(mana_index "$b2")]=$((need[$(mana_index "$b2")] + second))
    echo "${need[@]}"
}
pays_for() { # card: whether red's pool pays for it
    local need i
    read -r -a need <<<"$(card_needs "$1")"
    [ "${#need[@]}" -eq 6 ] || return 1
    for i in 0 1 2 3 4 5; do [ "${pool[i]}" -ge "${need[i]}" ] || return 1; done
}
# Where the mouse reaches a card's target, as a window point and the cell the target stands on: a minion
# (its kinds 1-3) on its tile in the group bar, a group or a square (4, 8, 12, 16) on the group's square, a
# structure (64) on the keep's square; nothing for the others.
target_of() { # card
    case "$(card_field "$1" 4)" in
        1 | 2 | 3) echo "$(tile_point 0) $red_x $red_y" ;;
        4 | 8 | 12 | 16) echo "$(square_point "$red_x" "$red_y") $red_x $red_y" ;;
        64) echo "$(square_point "$keep_x" "$keep_y") $keep_x $keep_y" ;;
    esac
}
# A card that a group takes goes to each of its minions.
is_group_card() { # card
    case "$(card_field "$1" 4)" in 4 | 8 | 12) return 0 ;; *) return 1 ;; esac
}
# Selects the group's square with a plain click, so that the group bar shows its minions (on the keep's
# square the click would open the keep's pane instead, and the drag from there selected it already).
select_group() {
    [ "$red_x $red_y" != "$keep_x $keep_y" ] || return 0
    # shellcheck disable=SC2046 # a point is two words
    click_in "${game_of[red]}" $(square_point "$red_x" "$red_y")
}

# Drags the card of the slot to the window point and prints the verdict of the target there, found on the
# cell (1: the card is cast on it).
drag_card() { # slot x y cell-x cell-y
    local ups lines verdict
    ups=$(log_count red ': left up')
    lines=$(log_count red "($2, $3): ")
    # shellcheck disable=SC2046 # a point is two words
    drag "${game_of[red]}" $(card_point "$1") "$2" "$3"
    wait_for 10 logged_times red ': left up' $((ups + 1)) || fail "the card in slot $1 was not dragged"
    # The target the card was over: the group, one of its minions or the square, as the card's kind asks.
    verdict=$(cat "$work/red/install/Logs"/*.txt | grep -a -F "($2, $3): " | tail -n +$((lines + 1)) |
        grep -a "$(cell_text "$4" "$5"):" | tail -1 | tr -d '\r' | grep -oE '\{[0-9]+, [0-9]+\}$' | grep -oE '[0-9]+\}' | tr -d '}')
    [ -n "$verdict" ] || fail "the card in slot $1 was not dropped on a target on $(cell_text "$4" "$5") (pixel $2 $3)"
    echo "$verdict"
}
# Opens the keep's pane with a plain click on its square, drags its first free novice onto the target of the
# mana kind, and closes the pane with a click beside it. A novice trained in this turn keeps its slot until
# the turn's end.
trained_this_turn=0
train_mana() { # mana bit [recruits first: they join the group on the keep's square at once]
    local opened closed trained recruited i
    opened=$(log_count red '} // CMD: open right bar: done')
    closed=$(log_count red '} // CMD: close right bar')
    trained=$(log_count red ':kernel TRMA :')
    # shellcheck disable=SC2046 # a point is two words
    click_in "${game_of[red]}" $(square_point "$keep_x" "$keep_y")
    wait_for 10 logged_times red '} // CMD: open right bar: done' $((opened + 1)) ||
        fail "a click on red's keep at $(cell_text "$keep_x" "$keep_y") opened no pane"
    for ((i = 0; i < ${2:-0}; i++)); do
        recruited=$(log_count red ':kernel TRRE :')
        # shellcheck disable=SC2046 # each point is two words
        drag "${game_of[red]}" $(novice_point "$trained_this_turn") $(recruit_point $((i % 2 + 1))) "recruit-dragged"
        wait_for 10 logged_times red ':kernel TRRE :' $((recruited + 1)) ||
            fail "the novice in slot $trained_this_turn was not trained into a recruit"
        trained_this_turn=$((trained_this_turn + 1))
        shot "recruit-trained"
    done
    # shellcheck disable=SC2046 # each point is two words
    drag "${game_of[red]}" $(novice_point "$trained_this_turn") $(mana_point "$1")
    wait_for 10 logged_times red ':kernel TRMA :' $((trained + 1)) ||
        fail "the novice in slot $trained_this_turn was not trained into mana $1"
    trained_this_turn=$((trained_this_turn + 1))
    pool[$(mana_index "$1")]=$((pool[$(mana_index "$1")] + 1))
    # shellcheck disable=SC2046 # a point is two words
    click_in "${game_of[red]}" $(square_point "$keep_x" "$keep_y")
    wait_for 10 logged_times red '} // CMD: close right bar' $((closed + 1)) ||
        fail "a click beside the keep's pane did not close it"
}

# The card that red cast: its turn, slot, id and the cell of its target (red's view).
cast_turn="" cast_slot="" cast_card="" cast_x="" cast_y=""
# Casts a card of the hand that the pool pays for, on a target the mouse reaches; when none is cast, trains
# one more novice into the keep's kind the pool holds less of (a keep trains one a turn) and tries again.
# True when a card was cast.
cast_a_card() { # turn
    local kind slot card x y cx cy verdict tried=" "
    for kind in "" "$([ "${pool[$(mana_index "$red_second")]}" -lt "${pool[$(mana_index "$red_first")]}" ] &&
        echo "$red_second" || echo "$red_first")"; do
        if [ -n "$kind" ]; then
            train_mana "$kind"
            select_group
        fi
        for slot in 0 1 2 3 4; do
            card=${hand[slot]}
            [ "$card" != - ] && [ "${tried/ $slot /}" = "$tried" ] && pays_for "$card" ||
                continue
            read -r x y cx cy <<<"$(target_of "$card")"
            [ -n "$cy" ] || continue
            verdict=$(drag_card "$slot" "$x" "$y" "$cx" "$cy")
            if [ "$verdict" = 1 ]; then
                cast_turn=$1 cast_slot=$slot cast_card=$card cast_x=$cx cast_y=$cy
                return 0
            fi
            echo "two_player_check: turn $1: the drop of card $card (slot $slot) was refused (verdict $verdict)"
            tried+="$slot "
        done
    done
    return 1
}
# Drags a card of the hand that the pool does not pay for onto the board: its drop is refused. Nothing when
# the hand has none.
drag_unpaid_card() {
    local slot card x y cx cy verdict
    for slot in 0 1 2 3 4; do
        card=${hand[slot]}
        [ "$slot" != "$cast_slot" ] && [ "$card" != - ] && ! pays_for "$card" || continue
        # On the board: the group bar need not show the group.
        case "$(card_field "$card" 4)" in 1 | 2 | 3) continue ;; esac
        read -r x y cx cy <<<"$(target_of "$card")"
        [ -n "$cy" ] || continue
        verdict=$(drag_card "$slot" "$x" "$y" "$cx" "$cy")
        [ "$verdict" != 1 ] || fail "the card in slot $slot was cast though the pool ${pool[*]} does not pay for it"
        return 0
    done
}
# The squares to try on the way to blue's keep, best first: a step along the axis with the longer way left,
# then along the other, then the side steps (terrain may refuse a square); never back to where the group
# came from, nor onto a square that turned it back.
came_x=-1 came_y=-1
blocked=" "
candidates() {
    local dx=0 dy=0 list=() c x y
    [ "$enemy_x" -lt "$red_x" ] && dx=-1
    [ "$enemy_x" -gt "$red_x" ] && dx=1
    [ "$enemy_y" -lt "$red_y" ] && dy=-1
    [ "$enemy_y" -gt "$red_y" ] && dy=1
    local ax=$((enemy_x > red_x ? enemy_x - red_x : red_x - enemy_x))
    local ay=$((enemy_y > red_y ? enemy_y - red_y : red_y - enemy_y))
    if [ "$ax" -ge "$ay" ]; then
        list+=("$((red_x + dx)) $red_y" "$red_x $((red_y + dy))")
    else
        list+=("$red_x $((red_y + dy))" "$((red_x + dx)) $red_y")
    fi
    list+=("$red_x $((red_y + 1))" "$red_x $((red_y - 1))" "$((red_x + 1)) $red_y" "$((red_x - 1)) $red_y")
    for c in "${list[@]}"; do
        read -r x y <<<"$c"
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -lt 12 ] && [ "$y" -lt 12 ] || continue
        [ "$x $y" != "$red_x $red_y" ] && [ "$x $y" != "$came_x $came_y" ] || continue
        [ "${blocked/ $x,$y /}" = "$blocked" ] || continue
        echo "$x,$y"
    done | awk '!seen[$0]++'
}
# Drags red's group onto the first square of the candidates that takes its move order.
march() {
    local c x y orders
    to_x="" to_y=""
    for c in $(candidates); do
        IFS=, read -r x y <<<"$c"
        orders=$(log_count red 'CMD: move order to ')
        # shellcheck disable=SC2046 # each point is two words
        drag "${game_of[red]}" $(square_point "$red_x" "$red_y") $(square_point "$x" "$y") "group-dragged"
        if wait_for 2 logged_more red 'CMD: move order to ' "$orders" &&
            [[ "$(cat "$work/red/install/Logs"/*.txt | grep -a 'CMD: move order to ' | tail -1)" == *"to <$x, $y>"* ]]; then
            to_x=$x to_y=$y
            return 0
        fi
        echo "two_player_check: turn $turn: no move order from $(cell_text "$red_x" "$red_y") to $(cell_text "$x" "$y")"
    done
    fail "no square beside $(cell_text "$red_x" "$red_y") took red's move order"
}
# How often each move was ordered: the logs carry each out once.
declare -A move_count
play_with_mouse() { # turn
    local turn="$1"
    read_pool
    read_hand
    echo "two_player_check: turn $turn: red's mana ${pool[*]}, hand ${hand[*]}"
    trained_this_turn=0
    if [ "$turn" -eq 1 ]; then
        # A card dropped before there is any mana is refused, and the group's drag that follows works.
        step="turn 1: red drags a card without mana"
        drag_unpaid_card
    fi
    step="turn $turn: red drags its group"
    if [ -n "$shots" ]; then
        march
    else
        to_x=$((turn % 2 == 1 ? red_x - 1 : red_x + 1)) to_y=$red_y
        # shellcheck disable=SC2046 # each point is two words
        drag "${game_of[red]}" $(square_point "$red_x" "$red_y") $(square_point "$to_x" "$to_y")
    fi
    shot "move-ordered"
    moves_from="$(cell_text "$red_x" "$red_y")"
    moves_to="$(cell_text "$to_x" "$to_y")"
    blue_from="$(cell_text $((mirror_x - red_x)) $((mirror_y - red_y)))"
    blue_to="$(cell_text $((mirror_x - to_x)) $((mirror_y - to_y)))"
    move_count[$moves_from$moves_to]=$((${move_count[$moves_from$moves_to]:-0} + 1))
    if [ "$turn" -eq 1 ]; then
        step="turn 1: red trains a novice into mana"
        # Played to its end: recruits join red's group first, so that it beats blue's defenders.
        train_mana "$red_first" "$([ -n "$shots" ] && echo 3 || echo 0)"
        shot "novice-trained"
    elif [ -z "$cast_turn" ]; then
        step="turn $turn: red casts a card"
        if cast_a_card "$turn"; then
            shot "card-cast"
        elif [ "$turn" -ge "$turns" ]; then
            echo "two_player_check: red's hand (${hand[*]}) held no card to cast with the mana ${pool[*]}"
        fi
    elif [ "$turn" -le "$turns" ]; then
        step="turn $turn: red drags a card it cannot pay for"
        drag_unpaid_card
    fi
}
# A window of the player besides its main and game windows (the menu, a box), newest first.
popup_of() {
    xdotool search --all --onlyvisible --pid "${pid_of[$1]}" '' 2>/dev/null |
        grep -vx -e "${main_of[$1]}" -e "${game_of[$1]}" | sort -n | tail -1
}
popup_shown() {
    local w
    w=$(popup_of "$1") && [ -n "$w" ]
}
# A card one player casts shows over the other player's board until that player clicks it away (its own
# player's card goes by itself): a click on the card's art does it, as a player would, once the card has
# grown to its full size.
read -r art_x art_y <<<"$(layout_numbers orbhold/sui/const/card_layout.h 'inline constexpr CPoint kCardArtFullPos\(')"
read -r _ _ art_w art_h <<<"$(layout_numbers orbhold/sui/const/card_layout.h 'inline constexpr CRect kCardArtFullSource\(')"
[ -n "$art_h" ] || fail "the card layout gives no art placement"
dismiss_cards() {
    local who w WIDTH HEIGHT
    for who in red blue; do
        # Once the game is over the window above the game is the result's picture, not a card.
        ! log_has "$who" 'Local player has' || continue
        answer_mana_kinds "$who"
        w=$(popup_of "$who")
        [ -n "$w" ] || continue
        # The card may go by itself between finding its window and measuring it.
        WIDTH='' HEIGHT=''
        read -r _ _ WIDTH HEIGHT <<<"$(window_geometry "$w")"
        [ -n "$WIDTH" ] && [ -n "$HEIGHT" ] || continue
        [ "$WIDTH" -gt $((art_x + art_w / 2)) ] && [ "$HEIGHT" -gt $((art_y + art_h / 2)) ] || continue
        click_in_if_shown "$w" $((art_x + art_w / 2)) $((art_y + art_h / 2))
    done
}
# A town taken in play asks its new owner for its mana kind as the owner's next orders begin, one box a town.
mana_asked() { # who
    [ "$(log_count "$1" '} // CMD: mana kind asked')" -lt "$(log_count "$1" '{ // CMD: mana kind asked')" ]
}
answer_mana_kinds() { # who
    local answered
    while mana_asked "$1"; do
        answered=$(log_count "$1" '} // CMD: mana kind asked')
        wait_for 10 popup_shown "$1" || fail "$1: the box asking the mana kind did not show"
        answer_mana_box "$(popup_of "$1")"
        wait_for 10 logged_times "$1" '} // CMD: mana kind asked' $((answered + 1)) ||
            fail "$1: the box asking the mana kind did not take its OK"
        echo "two_player_check: $1: $(cat "$work/$1/install/Logs"/*.txt | grep -a -o 'CMD: mana kind asked: .*' | tail -1)"
    done
}
# The player's result picture is up and drawn: a window above the game that is not all black.
result_drawn() { # who
    local w brightest
    w=$(popup_of "$1") && [ -n "$w" ] || return 1
    brightest=$(xwd -id "$w" -silent 2>/dev/null | xwdtopnm 2>/dev/null | pamsumm -brief -max 2>/dev/null)
    [ -n "$brightest" ] && [ "${brightest%.*}" -gt 0 ]
}
# Waits until the command succeeds, at most the given seconds, taking the cards away meanwhile.
wait_past_cards() { # seconds command...
    local seconds="$1" i
    shift
    for ((i = 0; i < seconds * 2; i++)); do
        if wait_for 0.5 "$@"; then return 0; fi
        dismiss_cards
    done
    return 1
}
# A log's journal records of the kind (those that hold the text), red's written as blue sees its keep and
# the square of its cast.
journal_of() { # who kind text
    local lines
    lines=$(cat "$work/$1/install/Logs"/*.txt | grep -a -o ":kernel $2 :.*" | tr -d '\r' | grep -F -- "$3")
    if [ "$1" = red ]; then
        lines=$(sed -e "s/$(cell_text "$keep_x" "$keep_y")/$(cell_text $((mirror_x - keep_x)) $((mirror_y - keep_y)))/g" <<<"$lines")
        [ -z "$cast_y" ] ||
            lines=$(sed -e "s/$(cell_text "$cast_x" "$cast_y")/$(cell_text $((mirror_x - cast_x)) $((mirror_y - cast_y)))/g" <<<"$lines")
    fi
    echo "$lines"
}
# The first record of a card's cast (not a copy): the spell, its instance number and its square.
cast_record() { # who name
    journal_of "$1" SPELLACTIVE "$2" | grep -v -e '\[downcast\]' -e '\[helper\]' | head -1 |
        sed -E 's/^:kernel SPELLACTIVE :(.*) on .*(<[0-9]+, [0-9]+>)\.$/\1 \2/'
}
same_cast() { # name
    [ -n "$(cast_record red "$1")" ] && [ "$(cast_record red "$1")" = "$(cast_record blue "$1")" ]
}
# How many copies of a card the client carried out (a spreading copy is logged "[downcast]").
copies_of() { # who name
    journal_of "$1" SPELLACTIVE "$2" | grep -c -F '[downcast]'
}
same_copies() { # name
    [ "$(copies_of red "$1")" -gt 0 ] && [ "$(copies_of red "$1")" = "$(copies_of blue "$1")" ]
}
same_journal() { # kind text: blue's records are red's
    [ -n "$(journal_of red "$1" "$2")" ] && [ "$(journal_of red "$1" "$2")" = "$(journal_of blue "$1" "$2")" ]
}
# After the turn: red's orders held the move, the training and the card cast, and both clients carried
# them out alike.
check_move() { # turn
    local orders spells name who
    step="turn $1: red's orders"
    wait_for 20 logged_times red 'CO::SO(): Sending' "$1" ||
        fail "red sent no orders for turn $1"
    orders=$(cat "$work/red/install/Logs"/*.txt | grep -a -o 'CO::SO(): Sending .*' | sed -n "${1}p" | tr -d '\r')
    spells=$([ "$cast_turn" = "$1" ] && echo "1 spell" || echo "0 spells")
    [[ "$orders" == *", $spells, 1 move." ]] || fail "red's orders of turn $1 are not $spells and 1 move: $orders"
    # The group goes to and fro: the move of this turn was made on every other turn before.
    step="turn $1: the group's move"
    wait_past_cards 20 logged_times red "Group \\\$1 $moves_from moves from Square $moves_from to Square $moves_to " "${move_count[$moves_from$moves_to]}" ||
        fail "red did not move its group from $moves_from to $moves_to"
    wait_past_cards 20 logged_times blue "Group \\\$1 $blue_from moves from Square $blue_from to Square $blue_to " "${move_count[$moves_from$moves_to]}" ||
        fail "blue did not see red's group move from $blue_from to $blue_to"
    step="turn $1: the training"
    wait_past_cards 20 same_journal TRMA " as " ||
        fail "red's mana training is not blue's: red $(journal_of red TRMA " as ") / blue $(journal_of blue TRMA " as ")"
    if [ -n "$shots" ] && [ "$1" -eq 1 ]; then
        wait_past_cards 20 same_journal TRRE " as " ||
            fail "red's recruits are not blue's: red $(journal_of red TRRE " as ") / blue $(journal_of blue TRRE " as ")"
    fi
    if [ "$cast_turn" = "$1" ]; then
        step="turn $1: the card"
        log_has red ":kernel CAST :$(card_field "$cast_card" 2) @$cast_slot on [^<]*$(cell_text "$cast_x" "$cast_y")\\." ||
            fail "red's log has no cast of $(card_field "$cast_card" 2) from slot $cast_slot on $(cell_text "$cast_x" "$cast_y")"
        # Both clients carry the cast out: the same spell (its instance number) on the same square, and
        # the spell takes effect. (Which of the group's objects a client names as the target may differ.)
        name="[$(card_field "$cast_card" 2)]"
        wait_past_cards 20 same_cast "$name" ||
            fail "red's cast of $name is not blue's: red $(cast_record red "$name") / blue $(cast_record blue "$name")"
        for who in red blue; do
            [ -n "$(journal_of "$who" SPELLEXECUTE "$name")" ] || fail "$name took no effect in $who's game"
        done
        # A card for a whole group is carried out as one copy on each of its minions, alike on both sides.
        if is_group_card "$cast_card"; then
            wait_past_cards 20 same_copies "$name" ||
                fail "red's copies of $name are not blue's: red $(copies_of red "$name") / blue $(copies_of blue "$name")"
        fi
    fi
}

# Each turn: both players press the end-turn button once their orders are open; the turn's checksums
# are compared by both clients.
submitted() { # who turn
    cat "$work/$1/install/Logs"/*.txt | grep -Eq "SUBMITS ORDERS FOR TURN $2[^0-9]*\$"
}
# A click is clicked again only when its orders did not go within seconds: a second click that reached the
# program after the next turn began would end that turn without orders.
ends_turn() { # who turn: a click on the end-turn button; true once the player's orders of the turn went
    ! submitted "$1" "$2" || return 0
    click_in "${game_of[$1]}" 740 550 >/dev/null
    wait_for 5 submitted "$1" "$2"
}
checksums_of() { # who
    cat "$work/$1/install/Logs"/*.txt | grep -c 'CHECKSUM: ok' || true
}
# Whether the turn after the given one began for the player, or its game is over.
turn_over() { # who turn
    [ "$(checksums_of "$1")" -gt "$2" ] || log_has "$1" 'Local player has won' || log_has "$1" 'Local player has lost'
}
# Where red's group stands once the turn's moves are over: the square it was ordered to, or where it stood
# when that square turned it back (then that square is not tried again).
group_arrived() {
    local at_x at_y
    if [ -z "$shots" ]; then
        red_x=$to_x red_y=$to_y
        return 0
    fi
    read -r at_x at_y <<<"$(cat "$work/red/install/Logs"/*.txt | grep -a -oE 'Group \$1 <[0-9]+, [0-9]+> moves from' | tail -1 |
        grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>')"
    at_x=$((10#$at_x)) at_y=$((10#$at_y))
    if [ "$at_x $at_y" = "$to_x $to_y" ]; then
        came_x=$red_x came_y=$red_y
        red_x=$to_x red_y=$to_y
        return 0
    fi
    [ "$at_x $at_y" = "$red_x $red_y" ] ||
        fail "red's group went to $(cell_text "$at_x" "$at_y"), neither where it was ordered nor where it stood"
    echo "two_player_check: turn $turn: $(cell_text "$to_x" "$to_y") turned red's group back"
    blocked+=" $to_x,$to_y "
}
# The game menu as a player sees it: each of its ten buttons shows a picture with its word (no blank
# button); the four switches show a box, ticked for the two that are on by default (Zooms and Fanfare) and
# empty for the others, and their words beside it. The menu's own Close closes it.
check_game_menu() {
    local menu closes
    step="red: the game menu's buttons"
    click_in "${game_of[red]}" 740 586
    wait_for 10 popup_shown red || fail "the menu button opened no menu"
    menu=$(popup_of red)
    shot "game-menu"
    still_picture "$work/menu.xwd" 3 -id "$menu" || fail "the menu could not be pictured"
    xwdtopnm "$work/menu.xwd" 2>/dev/null > "$work/menu.ppm"
    python3 - "$work/menu.ppm" <<'PY' || fail "the game menu is not shown as a player should see it"
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
width, height = int(fields[1]), int(fields[2])
pixels = data[at + 1:]
def colours(x0, y0, x1, y1):
    seen = set()
    for y in range(max(0, y0), min(height, y1)):
        row = y * width * 3
        for x in range(max(0, x0), min(width, x1)):
            seen.add(pixels[row + x * 3:row + x * 3 + 3])
    return seen
def block(x0, y0, x1, y1):
    return b''.join(pixels[y * width * 3 + x0 * 3:y * width * 3 + x1 * 3] for y in range(y0, y1))
# The buttons' rows in pixels (dialog units of 6 x 13 base, 9 units from the left, 101 x 12 units).
tops = {'Concede': 10, 'Offer draw': 22, 'Minimize': 35, 'Sound': 48, 'Animation': 61, 'Zooms': 74,
        'Fanfare': 87, 'Help': 103, 'About': 116, 'Close menu': 128}
left, right, tall = 9 * 6 // 4, (9 + 101) * 6 // 4, 12 * 13 // 8
bad = []
for name, top in tops.items():
    y = top * 13 // 8
    # A word drawn over the row: more than a plain face's few shades.
    if len(colours(left, y, right, y + tall)) < 12:
        bad.append(name + ': a blank button')
switches = {name: tops[name] * 13 // 8 for name in ('Sound', 'Animation', 'Zooms', 'Fanfare')}
boxes = {name: block(left, y, left + tall, y + tall) for name, y in switches.items()}
if boxes['Sound'] != boxes['Animation'] or boxes['Zooms'] != boxes['Fanfare']:
    bad.append('switches of one state look different')
if boxes['Sound'] == boxes['Zooms']:
    bad.append('a switch that is on looks like one that is off')
for name, y in switches.items():
    if len(colours(left + tall + 2, y, right, y + tall)) < 6:
        bad.append(name + ': no words beside the switch')
if bad:
    print('the game menu: ' + '; '.join(bad), file=sys.stderr)
    sys.exit(1)
PY
    click_in "$menu" 88 $((128 * 13 / 8 + 9))
    wait_for 10 bash -c "! xdotool search --all --onlyvisible --pid ${pid_of[red]} '' | grep -qx $menu" ||
        fail "the menu's Close did not close it"
}
# Each player sees its own keep in its own colour (red's red, blue's blue) and not in the other's, whatever
# house it plays: a picture of the game window, the pixels of the keep's towers above its square.
check_own_keep() { # who x y: the keep's square in the window
    local colour other
    [ "$1" = red ] && colour="208 48 40" other="48 96 224" || colour="48 96 224" other="208 48 40"
    still_picture "$work/$1-game.xwd" 3 -id "${game_of[$1]}" || fail "$1's game window could not be pictured"
    xwdtopnm "$work/$1-game.xwd" 2>/dev/null > "$work/$1-game.ppm"
    PYTHONPATH="$top/kestrane/ksapp" python3 - "$work/$1-game.ppm" "$2" "$3" $colour $other <<'PY' || fail "$1 does not see its own keep in its own colour"
import sys
from window_picture import read_ppm
width, height, pixels = read_ppm(sys.argv[1])
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
own, other = [int(v) for v in sys.argv[4:7]], [int(v) for v in sys.argv[7:10]]
def near(p, c):
    return sum(abs(a - b) for a, b in zip(p, c)) < 90
counts = [0, 0]
for y in range(max(0, y0 - 90), min(height, y0 + 20)):
    for x in range(max(0, x0 - 80), min(width, x0 + 80)):
        p = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
        counts[0] += near(p, own)
        counts[1] += near(p, other)
if counts[0] < 40 or counts[1] * 4 > counts[0]:
    print(f'the keep shows {counts[0]} pixels of its own colour and {counts[1]} of the other', file=sys.stderr)
    sys.exit(1)
PY
}
# The minions alive on each side when the player's last battle ended: its first trace line shows red's
# group and blue's defenders in braces (a living minion as its numbers), and each death is logged by side.
battle_end() { # who
    cat "$work/$1/install/Logs"/*.txt | tr -d '\r' | awk '/Battle: Group \$1 / { start = NR; delete line } start { line[NR - start] = $0 }
        END {
            for (i = 0; i in line; i++)
                if (!sides && split(line[i], part, /[{}]/) >= 4) {
                    ours = gsub(/\|[0-9]+\|[0-9]+\|[0-9]+@/, "&", part[2])
                    theirs = gsub(/\|[0-9]+\|[0-9]+\|[0-9]+@/, "&", part[4])
                    sides = 1
                } else if (line[i] ~ /Minion %[0-9]+ \$1#[0-9]+ <[0-9, ]+> dies/) {
                    ours--
                } else if (line[i] ~ /Minion %[0-9]+ \$2#[0-9]+ <[0-9, ]+> dies/) {
                    theirs--
                }
            print ours + 0, theirs + 0
        }'
}
battles=0
beaten=""
won=""
for ((turn = 1; ; turn++)); do
    [ -n "$shots" ] || [ "$turn" -le "$turns" ] || break
    [ "$turn" -le "$turn_limit" ] || fail "no victory in $turn_limit turns"
    step="turn $turn"
    for who in red blue; do
        # The game's start logs a checksum too: the one that opens turn t, once the moves and battles of the
        # turn before have been shown, is the t-th.
        wait_past_cards 20 bash -c "[ \$(cat $work/$who/install/Logs/*.txt | grep -c 'CHECKSUM: ok') -ge $turn ]" ||
            fail "$who: no checksum for turn $((turn - 1))"
        answer_mana_kinds "$who"
        if [ "$who" = red ]; then play_with_mouse "$turn"; fi
        if [ "$who" = red ] && [ "$turn" -eq 1 ] && [ -n "$shots" ]; then
            check_game_menu
            step="both: the own keeps' colours"
            # shellcheck disable=SC2046 # a point is two words
            check_own_keep red $(square_point "$keep_x" "$keep_y")
            # shellcheck disable=SC2046 # a point is two words
            check_own_keep blue $(square_point $((mirror_x - enemy_x)) $((mirror_y - enemy_y)))
        fi
        wait_for 20 ends_turn "$who" "$turn" || fail "$who: the end-turn button did not end turn $turn"
        # Red ends its turn first: the game says that it waits for blue.
        [ "$who" = blue ] || wait_for 5 logged_times red 'Chatter \[neutral\]: Waiting for the opponent to end the turn' "$turn" ||
            fail "red's end of turn $turn did not say that it waits for the opponent"
        # Blue's end starts the turn's moves on both boards, so the screen does not hold still until they
        # are shown (pictured then, once the turn is over): this picture is of the moment blue ended.
        if [ "$who" = blue ]; then still_seconds=0 shot "$who-ended-turn-$turn"; else shot "$who-ended-turn-$turn"; fi
    done
    check_move "$turn"
    [ -n "$shots" ] || {
        group_arrived
        continue
    }
    step="turn $turn: the end of the turn"
    for who in red blue; do
        wait_past_cards 60 turn_over "$who" "$turn" || fail "$who: turn $((turn + 1)) did not begin"
    done
    shot "turn-$turn-over"
    if log_has red 'Local player has won'; then
        won=$turn
        break
    fi
    ! log_has red 'Local player has lost' || fail "red lost the game on turn $turn"
    if [ "$(log_count red 'Battle: Group \$1 ')" -gt "$battles" ]; then
        # A group beside an enemy's fights it; the keep is taken on the turn after, by a step onto it.
        step="turn $turn: the battle"
        battles=$(log_count red 'Battle: Group \$1 ')
        read -r ours theirs <<<"$(battle_end red)"
        echo "two_player_check: turn $turn: the battle ended with $ours of red's minions and $theirs of blue's defenders alive"
        [ "$(battle_end blue)" = "$ours $theirs" ] || fail "blue saw the battle end otherwise: $(battle_end blue)"
        [ "$ours" -gt 0 ] && [ "$theirs" -eq 0 ] || fail "blue's defenders beat red's group on turn $turn"
        beaten=$turn
    fi
    group_arrived
done
if [ -n "$won" ]; then
    [ -n "$beaten" ] || fail "blue's keep was taken without a battle"
    # The checksums compared: those of every turn before the last, which ended the game.
    turns=$((won - 1))
    step="both: the victory"
    wait_for 20 log_has blue 'Local player has lost' || fail "blue was not told that it lost"
    # Each side is shown its result in a picture of its own, over the game. While that modal picture is up a
    # grab of the whole screen comes out black, so each is taken from its own window, once it is drawn.
    for pair in "red victory" "blue defeat"; do
        read -r who picture <<<"$pair"
        wait_for 20 result_drawn "$who" || fail "$who was shown no picture of its $picture"
        [ -z "$shots" ] || numbered_picture "$picture" -id "$(popup_of "$who")"
    done
    echo "two_player_check: red's group took blue's keep on turn $won"
fi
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

# How often each player's logs showed the lobby when the game began (from then on once more means back).
declare -A lobbies_of=([red]=1 [blue]=1)
back_in_lobby() {
    logged_more "$1" 'screen 3 shown' "${lobbies_of[$1]}"
}

# One more turn in step after a return: both end it, and the checksums of the turn agree.
turn_after_return() {
    local agreed who
    step="both: a turn after the return"
    agreed=$(log_count red 'CHECKSUM: ok')
    for who in red blue; do
        wait_past_cards 20 ends_turn "$who" $((turns + 1)) || fail "$who: the end-turn button did not end turn $((turns + 1))"
    done
    wait_past_cards 30 logged_more red 'CHECKSUM: ok' "$agreed" || fail "no checksum agreed after the return"
    for who in red blue; do
        if cat "$work/$who/install/Logs"/*.txt | grep -q 'CHECKSUM: error'; then fail "$who: a checksum differed"; fi
    done
}

# Blue's game window, found and moved below red's.
blue_game_placed() {
    game_of[blue]=$(xdotool search --all --onlyvisible --pid "${pid_of[blue]}" --name '^Orbhold( - |$)' 2>/dev/null |
        { grep -vx "${main_of[blue]}" || true; } | tail -1)
    [ -n "${game_of[blue]}" ] && xdotool windowmove --sync "${game_of[blue]}" "${x_of[blue]}" 650 2>/dev/null
}
if [ -n "${TWO_PLAYER_RESTART:-}" ]; then
    step="blue: killed in the game"
    waits=$(log_count red 'ReconnDlg ====> blocks')
    own_running "${pid_of[blue]}" || fail "blue's program ended before it was to be killed"
    kill_own -KILL "${pid_of[blue]}"
    wait "${pid_of[blue]}" 2>/dev/null || true
    launch_player blue
    enter_lobby blue
    lobbies_of[blue]=$(log_count blue 'screen 3 shown')
    # Red's client learns that blue is gone at the latest when blue logs in again.
    step="red: waits for blue"
    wait_for 30 logged_more red 'ReconnDlg ====> blocks' "$waits" || fail "red did not wait for blue"
    step="blue: the offer to go back to the game"
    wait_for 20 log_has blue 'Lobby: the game of .* was left unfinished' || fail "blue was not offered its game"
    # The box may come after the lobby's other windows went: Yes is pressed until the game's session begins.
    sessions=$(log_count blue ':mvlobby ServerPlayData')
    for ((i = 0; i < 20; i++)); do
        box_shown blue && answer_box blue yes
        wait_for 0.5 logged_more blue ':mvlobby ServerPlayData' "$sessions" && break
    done
    logged_more blue ':mvlobby ServerPlayData' "$sessions" || fail "blue did not go back to its game"
    step="blue: the game taken up again"
    wait_for 60 log_has blue 'CKSGV: resumed ' || fail "blue's game was not taken up again"
    # A window of that name may go again as the game is set up: the one that stays is moved.
    wait_for 10 blue_game_placed || fail "blue has no game window"
    step="red: blue is back"
    wait_for 30 log_has red 'CKSGV: chat 3 blue has reconnected' || fail "red was not told that blue is back"
    wait_for 10 logged_more red 'ReconnDlg <==== wakens' "$waits" || fail "red's wait for blue did not close"
    turn_after_return
    echo "two_player_check: blue's program was killed, started again and took its game up"
fi

if [ -n "$linked" ]; then
    step="blue: on the second chat server"
    log_has blue "Socket connected from .* to .*:$((chat_port + 1))" || fail "blue's client is not on the second chat server"
    step="the operator: cuts the link"
    declare -A waits_of
    for who in red blue; do waits_of[$who]=$(log_count "$who" 'ReconnDlg ====> blocks'); done
    mkdir -p "$work/operator"
    printf '[Transport]\nTlsCaFile=sz:%s\n' "$work/state/tls/ca.pem" > "$work/operator/Orbhold.ini"
    printf 'connect %s green %s\nwait 300\nraw OPER warden %s\nwait 300\nraw SQUIT chat2.orbhold.local :cut\nwait 500\nquit\n' \
        "$chat_port" "$(sample_password green)" "$(cat "$work/state/operator-password")" |
        ORBHOLD_CONFIG_DIR="$work/operator" "$build/pombrel/ptmessageservice/orbhold-chat-probe" > "$work/operator/out.txt" 2>&1 ||
        true
    grep -q '^connect 0' "$work/operator/out.txt" || fail "the operator did not log in: $(head -3 "$work/operator/out.txt")"
    for who in red blue; do
        step="$who: waits for the other"
        wait_for 30 logged_more "$who" 'ReconnDlg ====> blocks' "${waits_of[$who]}" ||
            fail "$who did not wait for the other (the operator: $(tr '\n' ' ' < "$work/operator/out.txt"))"
    done
    # The link comes back by itself (the second server links every few seconds).
    for pair in "red blue" "blue red"; do
        read -r who other <<<"$pair"
        step="$who: $other is back"
        wait_for 60 log_has "$who" "CKSGV: chat 3 $other has reconnected" || fail "$who was not told that $other is back"
        wait_for 10 logged_more "$who" 'ReconnDlg <==== wakens' "${waits_of[$who]}" || fail "$who's wait for $other did not close"
        [ "$(log_count "$who" "CKSGV: chat 3 $other has reconnected")" -eq 1 ] ||
            fail "$who was told of $other's return more than once"
    done
    turn_after_return
    echo "two_player_check: the link between the two chat servers was cut and came back, and the game went on"
fi

if [ -z "$won" ]; then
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
fi
# Both are told the result in a box; each goes back to the lobby once it is answered.
step="both: back in the lobby"
for ((i = 0; i < 60; i++)); do
    back_in_lobby red && back_in_lobby blue && break
    for who in red blue; do
        if ! back_in_lobby "$who" && popup_shown "$who"; then answer_box "$who" ok; fi
    done
    sleep 0.5
done
shot "back-in-lobby"
for who in red blue; do
    back_in_lobby "$who" || fail "$who is not back in the lobby"
done
step="both: the result"
# Each side was told its own result: the one who conceded lost, the other won.
results=("red lost" "blue won")
[ -z "$won" ] || results=("red won" "blue lost")
for pair in "${results[@]}"; do
    read -r who result <<<"$pair"
    [ "$(log_count "$who" "Local player has $result")" -eq 1 ] ||
        fail "$who was not told once that it $result ($(log_count "$who" 'Local player has') result lines)"
done

# The lobby after the game sees players come in as the first one did: the one back first sees the other join.
step="both: the lobby after the game"
lobby_shows() { # who other: in the newest log, the lobby's since the game
    local file
    file=$(log_of "$1") && [ -n "$file" ] && grep -q -F -- "++AL($2)." "$file"
}
for pair in "red blue" "blue red"; do
    read -r who other <<<"$pair"
    wait_for 20 lobby_shows "$who" "$other" || fail "$who's lobby after the game does not show $other"
done
for who in red blue; do
    if grep -a -h 'ASSERT' "$work/$who/install/Logs"/*.txt; then fail "$who's logs hold failed assertions"; fi
done

step="no password in any file"
for who in red blue; do
    for owner in red blue; do
        if grep -rl --binary-files=text -F -- "${password_of[$owner]}" "$work/$who" >/dev/null 2>&1; then
            fail "a file of $who holds $owner's password: $(grep -rl -F -- "${password_of[$owner]}" "$work/$who")"
        fi
    done
done
pictures_written
if [ -n "$won" ]; then
    echo "two_player_check: login, lobby, challenge, $won turns to red's victory, the results and the way back passed"
else
    echo "two_player_check: login, lobby, challenge, $turns turns, concession, the results and the way back passed"
fi
