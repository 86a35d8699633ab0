#!/usr/bin/env bash
# A game against the computer as a player plays it, by the pointer alone on a real X server: the servers on
# loopback (free ports, stopped by their own pid), one client with its own home and settings and no cached
# collection. The player logs in, opens the computer game from the contents page, answers its terms, the
# initiative and the two deck choices, then plays turn after turn: on the first turn trains recruits that
# join its group, and each turn a novice of its keep into mana, casts a card the mana pays for onto a
# target that takes it (a minion of its group, the group, its square or the keep), drags the group a
# square nearer the computer's keep and ends the turn, until its group beats the keep's defenders, takes
# the keep and the game is won. The game's seed and the decks' deals are fixed. After each step the game's
# log must show its effect (the novice trained, the card cast and the mana paid, the group on its new
# square, the turn over), and a picture of the window is kept for each step in the artifacts folder. From the
# second turn on, the board's picture at the start of the orders must show each group the log names there,
# once and on its square (the row of dots at its foot), and no other; the end of each battle must tell the
# player who won and what each side lost as the battle's trace has it, pictured while its bars still show.
#   computer_game_check.sh <orbhold> <build folder> <source folder> <artifacts folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
program=$(realpath "$1")
build=$(realpath "$2")
top=$(realpath "$3")
shots="$4"
turn_limit=${COMPUTER_GAME_TURNS:-24}
seed=${COMPUTER_GAME_SEED:-1}
# The recruits trained on the first turn: they join the group before it sets out, so that it beats the
# computer's defenders on its keep.
recruits=${COMPUTER_GAME_RECRUITS:-3}
mkdir -p "$shots"
rm -f "$shots"/*.png
shots=$(realpath "$shots")
work=$(mktemp -d)
chmod 755 "$work"
servers_pid=""
pid=""
main=""
game=""
step="start"
shot_number=0
cleanup() {
    local code=$?
    if [ "$code" -ne 0 ]; then
        echo "computer_game_check: failed at step: $step" >&2
        shot "failure" || true
        echo "--- windows" >&2
        for w in $(xdotool search --all --onlyvisible --pid "${pid:-0}" '' 2>/dev/null); do
            echo "$w '$(xdotool getwindowname "$w")' $(xdotool getwindowgeometry "$w" | tail -2 | tr '\n' ' ')" >&2
        done
        echo "--- program output" >&2
        tail -20 "$work/red/out.txt" >&2 2>/dev/null || true
        echo "--- log" >&2
        tail -40 "$(ls -t "$work/red/install/Logs"/*.txt 2>/dev/null | head -1)" >&2 2>/dev/null || true
        echo "--- servers" >&2
        tail -20 "$work/servers.txt" >&2 2>/dev/null || true
    fi
    kill_own "$pid"
    stop_servers
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

log_text() {
    cat "$work/red/install/Logs"/*.txt 2>/dev/null | tr -d '\r'
}
log_count() {
    log_text | grep -a -c -- "$1" || true
}
log_has() { # (not grep -q: the reader it cuts off would fail the pipe)
    [ "$(log_count "$1")" -gt 0 ]
}
logged_times() { # pattern count: the log holds the line at least that often
    [ "$(log_count "$1")" -ge "$2" ]
}
windows() {
    xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | sort -n || true
}
newest_window() {
    windows | { grep -vx -e "${main:-0}" -e "${game:-0}" || true; } | tail -1
}
# A picture of the game window (before the game: the newest window, else the main one), numbered in the
# order of the steps.
shot() { # name
    local w="${game:-}"
    [ -n "$w" ] || w=$(newest_window)
    [ -n "$w" ] || w=${main:-}
    [ -n "$w" ] || return 0
    numbered_picture "$1" -id "$w"
}
double_click_in() { # window x y
    xdotool windowraise "$1"
    pointer_to "$1" "$2" "$3"
    xdotool click --repeat 2 --delay 80 1
}
# The group under the pointer while it is dragged shows its figure, not a box: the check's newest picture
# holds no block of black around the pointer.
dragged_figure_shown() { # x y
    pictures_written
    pngtopnm "$last_picture" 2>/dev/null > "$work/drag.ppm"
    python3 - "$work/drag.ppm" "$1" "$2" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from window_picture import read_ppm
width, height, pixels = read_ppm(sys.argv[1])
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
black = sum(1 for y in range(max(0, y0 - 70), min(height, y0 + 70)) for x in range(max(0, x0 - 70), min(width, x0 + 70))
            if max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 24)
if black > 2500:
    print(f'{black} black pixels around the dragged group', file=sys.stderr)
    sys.exit(1)
PY
}
another_window() { # window...: true when the player shows a window besides these
    local shown
    shown=$(windows | { grep -vx $(printf -- '-e %s ' "$@") || true; })
    [ -n "$shown" ]
}

step="servers"
start_servers
password=$(sample_password red)

step="the client"
dir="$work/red"
mkdir -p "$dir/install/Logs" "$dir/settings" "$dir/home"
install_home "$dir/install"
# A player who never played: the collection is not cached yet.
rm -f "$dir/install/Cache/red.dacl"
# Level 7: the log names the target under a dragged card. The game's seed is fixed through the developer
# switch for it, which only a machine of the trusted domains honours (this one, named so here): the board,
# the roads and every battle are the same on each run, and the plan below is known to win on that board.
printf '[UserInput]\nLogin=sz:red\n[Servers]\nConfigSite=sz:127.0.0.1:%s\n[Transport]\nTlsCaFile=sz:%s\n[Debug]\nLogLevel=dword:7\nTerrainSeedNum=dword:%s\n[Config]\nTerrainSeed=dword:1\nTrustedDomains=sz:%s\n' \
    "$web_port" "$work/state/tls/ca.pem" "$seed" "$(hostname)" > "$dir/settings/Orbhold.ini"
# Sounds on: each one the game plays is logged, heard or not (no sound card here).
printf '[Options]\nSound=sz:on\n' >> "$dir/settings/Orbhold.ini"
# The decks' deals are fixed too, through the test's seam for them.
(cd "$dir/install" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$dir/home" \
    ORBHOLD_CONFIG_DIR="$dir/settings" ORBHOLD_DEAL_SEED="$seed" QT_QPA_PLATFORM=xcb "$program" > "$dir/out.txt" 2>&1) &
pid=$!
wait_for 30 named_window_shown '^Orbhold( - |$)' || fail "the program showed no window"
main=$(window_named '^Orbhold( - |$)')
xdotool windowmove --sync "$main" 0 0

step="the login screen"
log_in "$main" "$password" "login"
shot "contents"

step="the computer game's terms"
click_in "$main" 400 95
wait_for 10 another_window "$main" || fail "the contents page's link opened no terms"
terms=$(newest_window)
shot "terms"
click_in "$terms" 325 390
step="the initiative"
wait_for 10 another_window "$main" "$terms" || fail "Send opened no initiative choice"
initiative=$(newest_window)
shot "initiative"
# "Myself": the player begins.
click_in "$initiative" 170 99
step="the player's deck"
wait_for 20 named_window_shown 'Choose Your Deck' || fail "no deck dialog"
chooser=$(window_named 'Choose Your Deck')
shot "deck"
# The dialog opens in the player's deck folder, whose only deck is the sample: a double click opens it.
double_click_in "$chooser" 160 71
step="the computer's deck"
wait_for 10 named_window_shown 'Choose the AI' || fail "no deck dialog for the computer"
chooser=$(window_named 'Choose the AI')
shot "computer-deck"
double_click_in "$chooser" 160 71
step="the game begins"
wait_for 30 log_has 'CKSGV: the game begins' || fail "the game did not begin"
game=$(window_named '^Orbhold( - |$)')
[ -n "$game" ] || fail "no game window"
xdotool windowmove --sync "$game" 0 0
shot "game-begins"

# A line typed into the game's chat edit goes out on Enter and shows in the chat display.
step="the game's chat"
click_in "$game" 400 585
xdotool type --delay 20 "ready when you are"
xdotool key Return
wait_for 10 log_has 'Chatter.*ready when you are' || fail "Enter did not send the typed chat line"
shot "chat-sent"

# The game window's geometry, read from the layout tables the client is built from (the player is red: its
# view is the board's own order).
read_game_layout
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
recruit_point() { # class 1 (swordsman) or 2 (archer): the centre of its target in the keep's pane
    local k=$((($1 - 1) * 4))
    echo $(((recruit_rects[k] + recruit_rects[k + 2]) / 2)) $(((recruit_rects[k + 1] + recruit_rects[k + 3]) / 2))
}
mana_index() { # mana bit: its place 0-5 in the order of the bits
    local i=0
    while [ $((1 << i)) -lt "$1" ]; do i=$((i + 1)); done
    echo "$i"
}
mana_point() { # mana bit: the centre of its button in the keep's pane
    local k=$(($(mana_index "$1") * 4))
    echo $(((mana_rects[k] + mana_rects[k + 2]) / 2)) $(((mana_rects[k + 1] + mana_rects[k + 3]) / 2))
}
cell_text() { # x y: as the log writes a cell
    printf '<%02d, %02d>' "$1" "$2"
}
house_manas() { # house: its two mana kinds as bits
    local name bits=()
    for name in $(sed -n '/HouseManaPairs() {/,/};/p' "$top/orbhold/selements/houses.cpp" |
        grep -oE '\{k[A-Za-z]+, k[A-Za-z]+\}' | sed -n "$(($1 + 1))p" | grep -oE 'kMana[A-Za-z]+'); do
        bits+=("$(grep -oE "${name}( = |\{)[0-9]+" "$top/orbhold/selements/mana.h" | grep -oE '[0-9]+$')")
    done
    echo "${bits[@]}"
}

# Where the board's set-up put the groups: red's on its keep, the computer's on its own.
step="the board"
start_of() { # group name
    log_text | grep -a -oE "on Minion %[0-9]+ \\\$$1#0 <[0-9]+, [0-9]+>" | head -1 | grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>'
}
read -r red_x red_y <<<"$(start_of 1)"
read -r enemy_x enemy_y <<<"$(start_of 2)"
[ -n "${red_y:-}" ] && [ -n "${enemy_y:-}" ] || fail "the log names no square of the two groups"
red_x=$((10#$red_x)) red_y=$((10#$red_y)) enemy_x=$((10#$enemy_x)) enemy_y=$((10#$enemy_y))
keep_x=$red_x keep_y=$red_y
house=$(log_text | grep -a -o "CKSGV: player [01] red [0-9]*" | head -1 | awk '{print $NF}')
read -r first_mana second_mana <<<"$(house_manas "${house:-0}")"
[ -n "${second_mana:-}" ] || fail "red's house ${house:-(none)} has no two mana kinds"
echo "computer_game_check: red's group on $(cell_text $red_x $red_y), the computer's keep on $(cell_text $enemy_x $enemy_y)"

# Trains the first free novices of the keep: first as many recruits as asked, which join the group on the
# keep's square at once (a swordsman, an archer, in turn), then one into the mana kind. A click on the keep
# opens its pane, each novice is dragged onto its target (a novice trained in this turn keeps its slot),
# a click beside the pane closes it.
train() { # mana bit [recruits]
    local trained closed opened recruits=${2:-0} i recruited idle
    trained=$(log_count ':kernel TRMA :')
    opened=$(log_count '} // CMD: open right bar: done')
    # shellcheck disable=SC2046 # a point is two words
    click_in "$game" $(square_point "$keep_x" "$keep_y")
    wait_for 10 logged_times '} // CMD: open right bar: done' $((opened + 1)) || fail "a click on the keep opened no pane"
    shot "keep-pane"
    # A keep makes a novice only every few turns: a long game can use them all up before a card is cast.
    idle=$(log_text | grep -a -o 'open right bar: done, [0-9]* idle' | tail -1 | awk '{print $(NF - 1)}')
    if [ "${idle:-0}" -le "$recruits" ]; then
        echo "computer_game_check: the keep has $idle idle novices; none is trained this turn"
        closed=$(log_count '} // CMD: close right bar')
        click_in "$game" 400 300
        wait_for 10 logged_times '} // CMD: close right bar' $((closed + 1)) || fail "a click beside the pane did not close it"
        return
    fi
    for ((i = 0; i < recruits; i++)); do
        recruited=$(log_count ':kernel TRRE :')
        # shellcheck disable=SC2046 # each point is two words
        drag "$game" $(novice_point "$i") $(recruit_point $((i % 2 + 1))) "recruit-dragged"
        wait_for 10 logged_times ':kernel TRRE :' $((recruited + 1)) ||
            fail "the novice in slot $i was not trained into a recruit of class $((i % 2 + 1))"
        echo "computer_game_check: $(log_text | grep -a -o ':kernel TRRE :.*' | tail -1)"
        shot "recruit-trained"
    done
    # shellcheck disable=SC2046 # each point is two words
    drag "$game" $(novice_point "$recruits") $(mana_point "$1") "novice-dragged"
    wait_for 10 logged_times ':kernel TRMA :' $((trained + 1)) || fail "the novice was not trained into mana $1"
    [[ "$(log_text | grep -a ':kernel TRMA :' | tail -1)" == *" as 1 "* ]] ||
        fail "the training gave no mana: $(log_text | grep -a ':kernel TRMA :' | tail -1)"
    shot "novice-trained"
    closed=$(log_count '} // CMD: close right bar')
    click_in "$game" 400 300
    wait_for 10 logged_times '} // CMD: close right bar' $((closed + 1)) || fail "a click beside the pane did not close it"
}

# A town taken in play asks its new owner for its mana kind as the next turn's orders begin, one box a town.
answer_mana_kinds() {
    local answered
    while answered=$(log_count '} // CMD: mana kind asked') &&
        [ "$answered" -lt "$(log_count '{ // CMD: mana kind asked')" ]; do
        wait_for 10 another_window "$main" "$game" || fail "the box asking the mana kind did not show"
        answer_mana_box "$(newest_window)"
        wait_for 10 logged_times '} // CMD: mana kind asked' $((answered + 1)) ||
            fail "the box asking the mana kind did not take its OK"
        echo "computer_game_check: $(log_text | grep -a -o 'CMD: mana kind asked: .*' | tail -1)"
        shot "mana-kind-chosen"
    done
}

# The card of each hand slot as the log's hand lines last named it ("-" for none).
hand_cards() {
    log_text | grep -a -oE 'HAND :[0-9:]+@[0-9]+' |
        awk -F'[ @]' '{ sub(/^:/, "", $2); card[$3] = $2 }
                      END { for (s = 0; s < 5; s++) printf "%s ", (s in card && card[s] !~ /:/) ? card[s] : "-" }'
}
card_kind() { # card: its target type in the card data
    awk -F'\t' -v id="$1" '$1 == id { print $4; exit }' "$top"/data/cards/*.tsv
}
# The pool as the log last gave it (the house letter, then a letter and an amount per mana kind in the
# order of the bits), with the mana trained since: six amounts.
pool_now() {
    local line amounts trained bit
    line=$(log_text | grep -a -n -o 'Mana: [^ ]*' | tail -1)
    read -r -a amounts <<<"$(cut -d' ' -f2 <<<"$line" | cut -c2- | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
    [ "${#amounts[@]}" -eq 6 ] || fail "the log has no mana pool line"
    # Each training after that line adds one of its kind.
    for trained in $(log_text | grep -a -n ':kernel TRMA :' | awk -F: -v after="${line%%:*}" '$1 > after' |
        grep -oE 'as 1 [A-Za-z]+' | awk '{print $3}'); do
        bit=$(grep -oE "kMana${trained}( = |\{)[0-9]+" "$top/orbhold/selements/mana.h" | grep -oE '[0-9]+$')
        amounts[$(mana_index "$bit")]=$((amounts[$(mana_index "$bit")] + 1))
    done
    echo "${amounts[@]}"
}
# The cast paid the card's cost (the card site's table the client downloaded): the pool line the payment
# wrote is the one before less the cost.
check_paid() { # card pool-before
    local first second house b1 b2 before after i
    read -r -a before <<<"$2"
    IFS=: read -r _ first second house _ <<<"$(grep -a -m1 "^$1:" "$work/red/install/Cache/Orbhold.nsc")"
    [ -n "$house" ] || fail "no cost of card $1 in the downloaded table"
    read -r b1 b2 <<<"$(house_manas "$house")"
    before[$(mana_index "$b1")]=$((before[$(mana_index "$b1")] - first))
    before[$(mana_index "$b2")]=$((before[$(mana_index "$b2")] - second))
    wait_for 5 log_has 'after paying for' || fail "the cast of card $1 paid nothing"
    read -r -a after <<<"$(log_text | grep -a 'after paying for' | tail -1 | grep -oE 'Mana: [^ ]*' | cut -c8- |
        grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
    [ "${after[*]}" = "${before[*]}" ] ||
        fail "the pool after casting card $1 is ${after[*]}, not ${before[*]} (the pool before, $2, less its cost)"
}
# Where the pointer reaches a card's target, as a window point and the cell the target stands on: a minion
# (its kinds 1-3) on its tile in the group bar (once the group's square is selected; on the keep's square a
# click opens the keep's pane instead), a group or a square (4, 8, 12, 16) on the group's square, a
# structure (64) on the keep's square; nothing for the others.
target_of() { # card
    case "$(card_kind "$1")" in
        1 | 2 | 3) [ "$red_x $red_y" = "$keep_x $keep_y" ] || echo "$(tile_point 0) $red_x $red_y" ;;
        4 | 8 | 12 | 16) echo "$(square_point "$red_x" "$red_y") $red_x $red_y" ;;
        64) echo "$(square_point "$keep_x" "$keep_y") $keep_x $keep_y" ;;
    esac
}
# A plain click on the group's square selects it: the group bar shows its minions, and the selection's sound
# is logged (none when the group was selected already).
select_group() {
    local selected
    [ "$red_x $red_y" != "$keep_x $keep_y" ] || return 0
    selected=$(log_count 'Sound 9 select\.wav')
    # shellcheck disable=SC2046 # a point is two words
    click_in "$game" $(square_point "$red_x" "$red_y")
    wait_for 3 logged_times 'Sound 9 select\.wav' $((selected + 1)) || true
}
# Drags each card of the hand onto a target that takes it (a minion of the group, the group, its square or
# the keep), one by one, until one is cast; true when one was.
cast_line=""
cast_a_card() {
    local slot casts ups x y cx cy card
    local -a cards
    read -r -a cards <<<"$(hand_cards)"
    pool_before=$(pool_now)
    select_group
    for slot in 0 1 2 3 4; do
        card=${cards[slot]:--}
        [ "$card" != - ] || continue
        read -r x y cx cy <<<"$(target_of "$card")"
        [ -n "${cy:-}" ] || continue
        casts=$(log_count ':kernel CAST :')
        ups=$(log_count ': left up')
        # shellcheck disable=SC2046 # a point is two words
        drag "$game" $(card_point "$slot") "$x" "$y" "card-$slot-dragged"
        wait_for 10 logged_times ': left up' $((ups + 1)) || fail "the card in slot $slot was not dragged"
        if wait_for 2 logged_times ':kernel CAST :' $((casts + 1)); then
            cast_line=$(log_text | grep -a ':kernel CAST :' | tail -1)
            [[ "$cast_line" == *"@$slot on "*"$(cell_text "$cx" "$cy")"* ]] ||
                fail "the cast is not the card of slot $slot on $(cell_text "$cx" "$cy"): $cast_line"
            check_paid "$card" "$pool_before"
            return 0
        fi
        echo "computer_game_check: turn $turn: card $card of slot $slot was not cast (mana $(log_text | grep -a -o 'Mana: [^ ]*' | tail -1))"
    done
    return 1
}

# The squares to try on the way to the computer's keep, best first: a step along the axis with the longer
# way left, then along the other, then the side steps (terrain may refuse a square); never back to where
# the group came from.
came_x=-1 came_y=-1
blocked=" "
candidates() {
    local dx=0 dy=0 list=() c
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

# The turn's start finds a taken keep after its commencement is logged and before its orders begin: only its
# orders tell that the game goes on.
turn_over() { # next turn: its orders began, or the game is over
    logged_times ':kernel PLAYER :' "$1" || log_has 'Local player has won' || log_has 'Local player has lost'
}
# The minions alive on each side when the last battle ended: its first trace line shows the group's side
# and the defenders' in braces (a living minion as its numbers), and each death is logged by side.
battle_end() {
    log_text | awk '/Battle: Group \$1 / { start = NR; delete line } start { line[NR - start] = $0 }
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
# Holds the newest picture against the groups the log says the board shows: each group's sprite has a row of
# dots at its foot, one a living minion, in its controller's colour (the build's dot pictures, drawn as they
# stand), centred under its square (red's view: the board's own order). Every dot seen must be one of a
# group's row, and every group must show a dot of its row unless a group stands in front of it, whose figure
# may cover the row. Prints what does not hold, nothing when all does.
board_against_groups() { # groups (lines "controller <x, y> minions") picture
    pngtopnm "$2" 2>/dev/null > "$work/board.ppm"
    python3 - "$work/board.ppm" "$build/home/bin/bitmaps/groups" "$(dirname "${BASH_SOURCE[0]}")" \
        "$tile_w" "$tile_h" "$origin_x" "$origin_y" "$offset_x" "$offset_y" "$1" <<'PY'
import re, sys
sys.path.insert(0, sys.argv[3])
from window_picture import read_bmp, read_ppm
width, height, pixels = read_ppm(sys.argv[1])
tile_w, tile_h, origin_x, origin_y, offset_x, offset_y = (int(v) for v in sys.argv[4:10])
groups = [(int(m[0]), int(m[1]), int(m[2]), int(m[3]))
          for m in re.findall(r'(\d+) <(\d+), (\d+)> (\d+)', sys.argv[10])]
dots = [read_bmp('%s/group-dot-%s.bmp' % (sys.argv[2], colour)) for colour in ('red', 'blue', 'white')]
def pixel(x, y):
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]
def near(p, q):
    return max(abs(a - b) for a, b in zip(p, q)) <= 12
# Where a dot's middle pixel may be: per colour, a table of the channel values near the dot's, applied to a
# row's channels at once; only there is the dot's whole middle compared.
def near_tables(colour):
    return [bytes(1 if abs(v - c) <= 12 else 0 for v in range(256)) for c in colour]
def candidates(row, tables, left, right):
    line = pixels[row * width * 3:(row + 1) * width * 3]
    mask = (int.from_bytes(line[0::3].translate(tables[0]), 'big') & int.from_bytes(line[1::3].translate(tables[1]), 'big')
            & int.from_bytes(line[2::3].translate(tables[2]), 'big')).to_bytes(width, 'big')
    at = mask.find(1, left, right)
    while at >= 0:
        yield at
        at = mask.find(1, at + 1, right)
found = []
for index, dot in enumerate(dots):
    tables = near_tables(dot[2][2])
    for y in range(162, min(height, 522) - 6):
        for x2 in candidates(y + 2, tables, 232 + 2, min(width, 792) - 6 + 2):
            x = x2 - 2
            if all(near(pixel(x + dx, y + dy), dot[dy][dx]) for dy in range(1, 5) for dx in range(1, 5)):
                found.append((x + 3, y + 3, index))
def centre(sx, sy):
    return ((sx - sy + offset_x) * tile_w // 2) + origin_x, ((sx + sy + offset_y) * tile_h // 2) + tile_h // 2 + origin_y + 6
def in_row(dot, group):
    cx, cy = centre(group[1], group[2])
    return dot[2] == group[0] and abs(dot[0] - cx) <= 7 * group[3] // 2 + 4 and abs(dot[1] - cy) <= 12
faults = []
for dot in found:
    if not any(in_row(dot, group) for group in groups):
        faults.append('a dot in colour %d at (%d, %d) where no such group stands' % (dot[2], dot[0], dot[1]))
for group in groups:
    shown = sum(1 for dot in found if in_row(dot, group))
    covered = any((g[1], g[2]) in ((group[1] + 1, group[2]), (group[1], group[2] + 1), (group[1] + 1, group[2] + 1))
                  for g in groups)
    if shown > group[3]:
        faults.append('%d dots at <%02d, %02d>, where a group of %d stands' % (shown, group[1], group[2], group[3]))
    elif shown == 0 and not covered:
        faults.append('no dot of the group of %d at <%02d, %02d>' % (group[3], group[1], group[2]))
print('; '.join(sorted(set(faults))))
PY
}
# The groups the log says the board shows at the newest start of orders.
groups_in_log() {
    log_text | grep -a 'CMD: groups on the board:' | tail -1 | sed 's/.*CMD: groups on the board://'
}
# After the turn's moves, casts and battles, the board shows each group once, where the game has it.
check_board_shows_groups() { # turn (the first turn's orders begin before the game's screen shows)
    local faults wanted
    wait_for 10 logged_times 'CMD: groups on the board:' $(($1 - 1)) || fail "turn $1: the board's groups were not logged"
    # Nothing over the board: a box gone is painted over.
    wait_for 10 bash -c "! xdotool search --all --onlyvisible --pid $pid '' 2>/dev/null | grep -vx -e $main -e $game -q" ||
        fail "turn $1: a window stays over the board"
    wanted=$(groups_in_log)
    [ -n "$wanted" ] || fail "turn $1: the log names no group on the board"
    # Where the box was, the board is painted again: pictured until it shows the groups, at most ten times
    # half a second apart (a loaded machine paints late; a picture that holds still for a tenth of a second
    # may be the one from before). Each picture is this check's own, not the newest of the folder, which
    # another run may have written.
    local picture try
    for ((try = 1; try <= 10; try++)); do
        sleep 0.5
        shot "board-turn-$1"
        pictures_written
        picture="$last_picture"
        faults=$(board_against_groups "$wanted" "$picture")
        [ -n "$faults" ] || break
    done
    [ -z "$faults" ] ||
        fail "turn $1: the board does not show each group once where it is: $faults (the game's groups:$wanted; picture $picture)"
}
# The end of a battle tells the player who won and what each side lost: the result line agrees with the
# battle's trace (minions alive on each side), while the battle bars stay shown a moment for a picture.
battle_told() { # turn ours theirs
    local line lost_ours of_ours lost_theirs of_theirs
    line=$(log_text | grep -a -o 'CMD: battle result: .*' | tail -1)
    [ -n "$line" ] || fail "turn $1: the battle's end told the player nothing"
    echo "computer_game_check: turn $1: ${line#CMD: }"
    read -r lost_ours of_ours <<<"$(grep -oE 'you lost (none|[0-9]+) of [0-9]+' <<<"$line" | awk '{print $3, $5}')"
    read -r lost_theirs of_theirs <<<"$(grep -oE 'the opponent lost (none|[0-9]+) of [0-9]+' <<<"$line" | awk '{print $4, $6}')"
    [ "$lost_ours" != none ] || lost_ours=0
    [ "$lost_theirs" != none ] || lost_theirs=0
    [ -n "$of_ours" ] && [ -n "$of_theirs" ] || fail "turn $1: the battle's result names no losses: $line"
    [ $((of_ours - lost_ours)) -eq "$2" ] && [ $((of_theirs - lost_theirs)) -eq "$3" ] ||
        fail "turn $1: the result told ($line) is not the battle's ($2 of the group's minions and $3 of the defenders alive)"
    if [ "$2" -gt 0 ] && [ "$3" -eq 0 ]; then
        [[ "$line" == *"You won the battle"* ]] || fail "turn $1: the battle was won, the player was told: $line"
    fi
}
# A battle's result was told since the last one, or the next turn began.
told_or_over() { # next turn
    [ "$(log_count 'CMD: battle result: ')" -gt "$results" ] || turn_over "$1"
}
results=0
battles=0
beaten=""
cast_done=""
won=""
for ((turn = 1; turn <= turn_limit; turn++)); do
    step="turn $turn"
    wait_for 30 logged_times ':kernel COMMENCE :' "$turn" || fail "turn $turn did not begin"
    wait_for 10 logged_times ':kernel PLAYER :' "$turn" || fail "the orders of turn $turn did not begin"
    step="turn $turn: the mana kind of a town taken"
    answer_mana_kinds
    step="turn $turn: the board"
    [ "$turn" -eq 1 ] || check_board_shows_groups "$turn"
    if [ -z "$cast_done" ]; then
        # One novice a turn, into each of the house's kinds in turn, until a card is cast.
        step="turn $turn: training"
        train "$([ $((turn % 2)) -eq 1 ] && echo "$first_mana" || echo "$second_mana")" \
            "$([ "$turn" -eq 1 ] && echo "$recruits" || echo 0)"
    fi
    if [ "$turn" -gt 1 ] && [ -z "$cast_done" ]; then
        step="turn $turn: casting"
        if cast_a_card; then
            cast_done=$turn
            echo "computer_game_check: turn $turn: $cast_line"
            shot "card-cast"
        fi
    fi
    step="turn $turn: the move"
    to_x="" to_y=""
    for c in $(candidates); do
        IFS=, read -r x y <<<"$c"
        orders=$(log_count 'CMD: move order to ')
        # shellcheck disable=SC2046 # each point is two words
        drag "$game" $(square_point "$red_x" "$red_y") $(square_point "$x" "$y") "group-dragged"
        # shellcheck disable=SC2046 # a point is two words
        dragged_figure_shown $(square_point "$x" "$y") || fail "the dragged group shows no figure under the pointer"
        if wait_for 2 logged_times 'CMD: move order to ' $((orders + 1)) &&
            [[ "$(log_text | grep -a 'CMD: move order to ' | tail -1)" == *"to <$x, $y>"* ]]; then
            to_x=$x to_y=$y
            break
        fi
        echo "computer_game_check: turn $turn: no move order from $(cell_text "$red_x" "$red_y") to $(cell_text "$x" "$y")"
    done
    [ -n "$to_x" ] || fail "no square beside $(cell_text "$red_x" "$red_y") took the group's move order"
    shot "move-ordered"
    step="turn $turn: end of turn"
    ends=$(log_count 'SUBMITS ORDERS FOR TURN')
    click_in "$game" 740 550
    wait_for 10 logged_times 'SUBMITS ORDERS FOR TURN' $((ends + 1)) || fail "End turn did not end turn $turn"
    shot "turn-ended"
    step="turn $turn: the group's new square"
    # A battle's result is told while its bars still show: the picture is taken then.
    wait_for 30 told_or_over $((turn + 1)) || fail "turn $((turn + 1)) did not begin"
    if [ "$(log_count 'CMD: battle result: ')" -gt "$results" ]; then
        shot "battle-result"
        results=$(log_count 'CMD: battle result: ')
    fi
    wait_for 20 log_has "moves from Square $(cell_text "$red_x" "$red_y") to Square $(cell_text "$to_x" "$to_y") " ||
        fail "the group did not set out from $(cell_text "$red_x" "$red_y") to $(cell_text "$to_x" "$to_y")"
    wait_for 30 turn_over $((turn + 1)) || fail "turn $((turn + 1)) did not begin"
    if log_has 'Local player has won'; then
        won=$turn
        break
    fi
    ! log_has 'Local player has lost' || fail "the game was lost on turn $turn"
    if [ "$(log_count 'Battle: Group \$1 ')" -gt "$battles" ]; then
        # A group beside an enemy's fights it; the keep is taken on the turn after, by a step onto it.
        battles=$(log_count 'Battle: Group \$1 ')
        read -r ours theirs <<<"$(battle_end)"
        echo "computer_game_check: turn $turn: the battle ended with $ours of the group's minions and $theirs of the defenders alive"
        shot "battle-over"
        step="turn $turn: the battle's result"
        battle_told "$turn" "$ours" "$theirs"
        [ "$ours" -gt 0 ] && [ "$theirs" -eq 0 ] || fail "turn $turn: the computer's defenders beat the group"
        beaten=$turn
    fi
    # Where the group stands once the turn's moves are over: the last square the log gives it.
    read -r at_x at_y <<<"$(log_text | grep -a -oE 'Group \$1 <[0-9]+, [0-9]+> moves from' | tail -1 |
        grep -oE '<[0-9]+, [0-9]+>' | tr -d '<,>')"
    at_x=$((10#$at_x)) at_y=$((10#$at_y))
    if [ "$at_x $at_y" = "$to_x $to_y" ]; then
        came_x=$red_x came_y=$red_y
    else
        # The square turned the group back (its terrain or what stands there): it is not tried again.
        [ "$at_x $at_y" = "$red_x $red_y" ] ||
            fail "the group went to $(cell_text "$at_x" "$at_y"), neither where it was ordered nor where it stood"
        echo "computer_game_check: turn $turn: $(cell_text "$to_x" "$to_y") turned the group back"
        blocked+=" $to_x,$to_y "
    fi
    red_x=$at_x red_y=$at_y
done
[ -n "$won" ] || fail "no victory in $turn_limit turns"
[ -n "$cast_done" ] || fail "no card was cast on the way"
step="the victory"
wait_for 10 another_window "$main" "$game" || fail "the victory was not told"
game=$(newest_window)
shot "victory"
[ -n "$beaten" ] || fail "the keep was taken without a battle"
echo "computer_game_check: recruits and a novice trained on turn 1, a card cast on turn $cast_done, the defenders beaten on turn $beaten, the keep taken on turn $won"

# The game's sounds went through the sound table: the player's selections, the card cast and, when the keep
# was fought for, the blows.
step="the sounds"
log_has 'Sound 9 select\.wav' || fail "no selection sound was logged"
[ -z "$cast_done" ] || log_has 'Card sound [0-9]' || fail "the card cast asked for no card sound"
if log_has 'Battle: Group \$1 '; then
    log_has 'Sound 1[5-9] [a-z_]*\.wav' || fail "the battle logged no blow's sound"
fi
echo "computer_game_check: $(log_count 'Sound [0-9][0-9]* [A-Za-z_]*\.wav') sounds logged"
