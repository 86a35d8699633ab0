#!/usr/bin/env bash
# The tutorial as a new player plays it, by the pointer only, on the X server of the environment: a client
# with a home and settings of its own (no picture loaded before) logs in, opens the tutorial from the
# contents page and reads its pages; the board is drawn (not only its background), End turn without the
# instructed moves fails the task, "try again" starts the board over with every group drawn as at the start.
# Then every scenario is played as its pages teach and won: the first by dragging the groups (their arrows
# shown), the next four by training novices in a town and the Orbhold, casting cards on a recruit, a group,
# the whirlpool and the opponent's group, and taking the centre town (each next board loaded without a
# retry; a card cast in the turn clicked away), the last by walking onto the opponent's Orbhold in two turns
# (the victory shown and clicked away, the game over on the contents page). The tutorial opened again is left from its first
# page for the contents page, still logged in. Opened a third time, its window is closed as a window manager
# closes it: the player is asked to concede, Yes goes back to the contents page, and closing that window ends
# the program. The moves of the first scenario go to squares of the player's choosing, the cards shown in a
# turn are clicked away on their text or closed with Enter, and a card held over a target it cannot be cast
# on says why in a tip. Every step leaves a picture of the window in the
# artifacts folder.
#   tutorial_check.sh <orbhold> <build folder> <source folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
program=$(realpath "$1")
build=$(realpath "$2")
top=$(realpath "$3")
shots="$build/artifacts"
work=$(mktemp -d)
pid=""
step="start"
cleanup() {
    local code=$?
    if [ "$code" -ne 0 ]; then
        echo "tutorial_check: failed at step: $step" >&2
        tail -20 "$work/out.txt" >&2 2>/dev/null || true
        tail -40 "$work/home/Logs/"*.txt >&2 2>/dev/null || true
    fi
    kill_own "$pid"
    [ -z "$picture_job" ] || wait "$picture_job" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
log_count() { # pattern: how often the program's logs say it
    cat "$work/home/Logs/"*.txt 2>/dev/null | grep -cF -- "$1" || true
}
log_reaches() { # pattern count
    [ "$(log_count "$1")" -ge "$2" ]
}
# The main window and the newest other window of the program.
# The main frame or the game window: named as the program, at the game's size (the boxes over it carry its
# name too); the newest so named while none has its size yet.
main_window() {
    local w named="" sized=""
    for w in $(xdotool search --all --onlyvisible --pid "$pid" --name '^Orbhold( - |$)' 2>/dev/null); do
        named=$w
        xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -qx 'WIDTH=800' && sized=$w
    done
    echo "${sized:-$named}"
}
box_window() {
    local main
    main=$(main_window)
    xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "${main:-none}" | sort -n | tail -1
}
box_shown() {
    [ -n "$(box_window)" ]
}
# More than one window of the program shows: one search, where box_window takes two (the polls of a turn's
# battles run it many times a second beside the program).
windows_besides_one() {
    local shown
    mapfile -t shown < <(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null)
    [ "${#shown[@]}" -ge 2 ]
}
no_box() {
    [ -z "$(box_window)" ]
}
# The window's picture once it holds still: its pixels in <work>/<name>.xwd, kept as a PNG in the artifacts,
# written while the check goes on (one at a time, in the order taken).
picture() { # window name
    xdotool windowraise "$1"
    still_picture "$work/$2.xwd" 3 -id "$1" || fail "no picture of window $1 ($2)"
    png_behind "$2"
}
png_behind() { # name: <work>/<name>.xwd as its PNG in the artifacts
    pictures_written
    xwd_to_png "$work/$1.xwd" "$shots/tutorial-pointer-$1.png" &
    picture_job=$!
}
# A click on the button of a box whose picture was just kept, in the column given: the box's height follows
# its text, so the button's row is read from the picture.
click_button() { # window name x
    local y
    y=$(python3 "$top/kestrane/ksapp/window_picture.py" button "$work/$2.xwd" "$3") || fail "no button in the picture $2"
    click_at "$1" "$3" "$y"
}
# The box of a page is gone, or shows another page than its picture.
page_turned() { # window picture.xwd
    [ "$(box_window)" != "$1" ] && return 0
    xwd -id "$1" -silent > "$work/page-now.xwd" 2>/dev/null || return 0
    ! cmp -s "$work/page-now.xwd" "$2"
}
# Answers the scenario's pages with their right button (Next, then Play on the last) until none is left
# (one window may show page after page).
read_pages() { # name
    local i=0 box
    wait_for 20 box_shown || fail "no page of the scenario"
    # The board under the pages, with the scenario's labels laid over it.
    picture "$(main_window)" "$1-labels"
    while box=$(box_window) && [ -n "$box" ]; do
        i=$((i + 1))
        [ "$i" -le 12 ] || fail "the pages never end"
        picture "$box" "$1-page$i"
        click_at "$box" 241 215
        wait_for 10 page_turned "$box" "$work/$1-page$i.xwd" || fail "the button of page $i of $1 did nothing"
    done
}

step="home"
# An installation of the build's own with its own writable folders, as scripts/run makes for a player.
mkdir -p "$work/home/Logs" "$work/home/Cache" "$work/home/Decks" "$work/settings" "$work/user" "$shots"
for entry in "$build/home"/*; do
    case "$(basename "$entry")" in
        Logs | Decks) ;;
        Cache) for f in "$entry"/*; do case "$f" in *.dacl) ;; *) ln -s "$f" "$work/home/Cache/" ;; esac; done ;;
        *) ln -s "$entry" "$work/home/" ;;
    esac
done
printf '[]\nHome=sz:%s\n[UserInput]\nLogin=sz:red\n[Debug]\nLogLevel=dword:7\n' "$work/home" > "$work/settings/Orbhold.ini"
(cd "$work/home" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$work/user" \
    ORBHOLD_CONFIG_DIR="$work/settings" QT_QPA_PLATFORM=xcb "$program" > "$work/out.txt" 2>&1) &
pid=$!

step="the splash screen"
wait_for 60 bash -c "[ -n \"\$(xdotool search --all --onlyvisible --pid $pid --name '^Orbhold( - |$)' 2>/dev/null)\" ]" ||
    fail "no window"
main=$(main_window)
[ "$(xdotool getwindowname "$main")" = "Orbhold - red" ] || fail "the window is titled '$(xdotool getwindowname "$main")'"
xdotool windowmove --sync "$main" 0 0
picture "$main" splash

step="the login screen"
for _ in 1 2 3 4 5; do
    click_at "$main" 692 76
    wait_for 3 log_reaches 'screen 1 shown' 1 && break
done
log_reaches 'screen 1 shown' 1 || fail "Log in showed no login screen"
click_at "$main" 693 145
xdotool type --delay 20 "red-pass-1"
click_at "$main" 693 372
step="the contents page"
wait_for 20 log_reaches 'screen 2 shown' 1 || fail "no contents page"
picture "$main" contents

step="the tutorial"
click_at "$main" 300 137
wait_for 60 log_reaches 'screen 4 shown' 1 || fail "the tutorial link started no game"
read_pages start
main=$(main_window)
# The pointer off the board, so that no square under it is lit in the pictures compared.
xdotool mousemove --window "$main" 5 595
picture "$main" board
python3 "$top/kestrane/ksapp/window_picture.py" drawn "$work/board.xwd" \
    "$build/home/bin/bitmaps/intrface/game/mainboard.bm_" 230 200 800 520 ||
    fail "the tutorial's board is not drawn"

step="a failed task"
click_at "$main" 740 550
wait_for 20 box_shown || fail "End turn without the moves offered no retry"
box=$(box_window)
picture "$box" retry
step="try again"
click_button "$box" retry 123
read_pages again
main=$(main_window)
xdotool mousemove --window "$main" 5 595
picture "$main" board-again
# The same board with the same groups as at the start: only the turn counter in the corner may differ.
same_area "$work/board.xwd" "$work/board-again.xwd" 350 200 800 520 ||
    fail "the board tried again differs from its start"

# The game window's geometry, read from the layout tables the client is built from. The player is blue: its
# board is drawn in the cells the tutorial's boards are authored in.
read_game_layout
last_line() { # pattern: the logs' last line that says it
    cat "$work/home/Logs/"*.txt 2>/dev/null | grep -aF -- "$1" | tail -1
}
# The group on the square ordered to the other one by the pointer, as the log says.
move_group() { # x y x2 y2
    local orders
    orders=$(log_count 'CMD: move order to ')
    # shellcheck disable=SC2046 # each point is two words
    drag "$main" $(square_point "$1" "$2") $(square_point "$3" "$4")
    wait_for 5 log_reaches 'CMD: move order to ' $((orders + 1)) || fail "no move order from <$1, $2> to <$3, $4>"
    [[ "$(last_line 'CMD: move order to ')" == *"to <$3, $4>"* ]] ||
        fail "the drag from <$1, $2> to <$3, $4> ordered: $(last_line 'CMD: move order to ')"
}
# The square's diamond differs between two pictures: something is drawn there now.
square_changed() { # x y before after
    local x y
    read -r x y <<<"$(square_point "$1" "$2")"
    ! same_area "$work/$3.xwd" "$work/$4.xwd" $((x - 20)) $((y - 8)) $((x + 20)) $((y + 8))
}
board_picture() { # name
    main=$(main_window)
    xdotool mousemove --window "$main" 5 595
    picture "$main" "$1"
}
end_turn() {
    click_at "$main" 740 550
}
# The next board the game loaded is scenario n.
next_board_is() { # count n
    wait_for 40 log_reaches 'CMD: next board ' "$1" || fail "no next board was loaded"
    [[ "$(last_line 'CMD: next board ')" == *"scenario$2.map"* ]] || fail "the next board: $(last_line 'CMD: next board ')"
}
# Waits until the logs say it, clicking away each card shown whole meanwhile (a card cast in the turn, the
# opponent's, stays until it is clicked): the click falls on the card's text, where a player reads it, and
# every other card goes by the Enter key. Every card's picture is kept.
window_gone() { # window
    ! xdotool getwindowname "$1" >/dev/null 2>&1 || [ "$(box_window)" != "$1" ]
}
card_whole() { # window: the card at its full height, or gone
    local HEIGHT=''
    window_gone "$1" && return 0
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^HEIGHT=')"
    [ "${HEIGHT:-0}" -ge 480 ]
}
through_cards() { # pattern count name
    local cards=0 t box
    for ((t = 0; t < 400; t++)); do
        log_reaches "$1" "$2" && return 0
        box=""
        ! windows_besides_one || box=$(box_window)
        if [ -n "$box" ] && ! log_reaches "$1" "$2"; then
            cards=$((cards + 1))
            [ "$cards" -le 5 ] || fail "the cards shown in the turn of $3 never end"
            # Once the card is whole (it zooms open first); a card that goes by itself asks nothing.
            wait_for 5 card_whole "$box" || true
            if window_gone "$box"; then
                continue
            fi
            picture "$box" "$3-card$cards"
            if [ $((cards % 2)) -eq 1 ]; then
                click_at "$box" 115 400
                wait_for 5 window_gone "$box" || fail "a click on the text of card $cards of $3 did not close it"
            else
                xdotool windowraise "$box"
                xdotool key --window "$box" Return
                wait_for 5 window_gone "$box" || fail "Enter did not close card $cards of $3"
            fi
        fi
        sleep 0.1
    done
    log_reaches "$1" "$2"
}
step="scenario 1 as instructed"
boards=$(log_count 'CMD: next board ')
retries=$(log_count 'BSc::SRD_()')
# What the pages ask, on squares of the player's own choosing: the three out of the town to its left, the two
# into the forest, the five off the desert to its right.
move_group 8 6 7 6
move_group 6 8 6 9
move_group 9 6 10 6
board_picture scenario1-orders
# Each move is to a square beside the group: its arrow lies on the square the group goes to.
for target in "7 6" "6 9" "10 6"; do
    # shellcheck disable=SC2086 # a cell is two words
    square_changed $target board-again scenario1-orders || fail "no arrow shows on <${target/ /, }>"
done
end_turn
next_board_is $((boards + 1)) 2
[ "$(log_count 'BSc::SRD_()')" -eq "$retries" ] || fail "the task done as instructed was offered a retry"
step="scenario 2"
read_pages scenario2
board_picture scenario2-board

# The pane of a keep or town opens with a click on its square: its novices fill the lower row of slots from
# the left (a town of the player's draws its novices and targets lower by its tile offset), and a novice
# released over a target of the pane is trained: into a swordsman or an archer, or in a keep into mana.
read -r slot_x slot_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, NoviceSlotOrigin')"
read -r row_dx row_dy <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceRowStep')"
read -r step_dx _ <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceSlotStep')"
read -r slot_w slot_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, NoviceSlotSize')"
read -r _ town_dy <<<"$(grep -A1 'CPoint CTown::GetTileOffset' "$top/kestrane/entities/town.cpp" | grep -oE 'CPoint\(0, [0-9]+\)' | head -1 | grep -oE '[0-9]+' | tr '\n' ' ')"
read -r -a recruit_rects <<<"$(sed -n '/kRecruitTargetRects\[2\] = {/,/};/p' "$top/kestrane/ksui/game/graphics/novice_button.cpp" |
    grep -oE 'CRect\([-0-9, ]+\)' | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
read -r -a mana_rects <<<"$(sed -n '/kManaTargetRects\[6\] = {/,/};/p' "$top/kestrane/ksui/game/graphics/novice_button.cpp" |
    grep -oE 'CRect\([-0-9, ]+\)' | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
read -r pane_left _ _ _ <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CRect, RecruitPaneRect')"
read -r close_l close_t close_r close_b <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.cpp '\{160, CRect\(')"
for value in slot_x slot_y row_dx row_dy step_dx slot_w slot_h town_dy pane_left close_l close_t close_r close_b; do
    [ -n "${!value}" ] || fail "the layout tables give no $value"
done
[ "${#recruit_rects[@]}" -eq 8 ] && [ "${#mana_rects[@]}" -eq 24 ] || fail "the training targets are not read"
rect_centre() { # left top right bottom [dy]
    echo $((($1 + $3) / 2)) $((($2 + $4) / 2 + ${5:-0}))
}
# The target of a training: "sword", "arrow" or a mana bit.
target_point() { # what [dy]
    local i=0
    case "$1" in
        sword) rect_centre "${recruit_rects[@]:0:4}" "${2:-0}" ;;
        arrow) rect_centre "${recruit_rects[@]:4:4}" "${2:-0}" ;;
        *)
            while [ $((1 << i)) -lt "$1" ]; do i=$((i + 1)); done
            rect_centre "${mana_rects[@]:$((i * 4)):4}"
            ;;
    esac
}
# Opens the pane of the structure on the square and trains its novices, from the first, into the targets
# named; the log tells each training. The pane is closed again with a click on the square.
train_at() { # x y dy what...
    local x=$1 y=$2 dy=$3 opened closed slot=0 what count pattern
    shift 3
    opened=$(log_count '} // CMD: open right bar: done')
    closed=$(log_count '} // CMD: close right bar')
    # shellcheck disable=SC2046 # a point is two words
    click_at "$main" $(square_point "$x" "$y")
    wait_for 10 log_reaches '} // CMD: open right bar: done' $((opened + 1)) || fail "a click on <$x, $y> opened no pane"
    for what in "$@"; do
        case "$what" in sword | arrow) pattern=':kernel TRRE :' ;; *) pattern=':kernel TRMA :' ;; esac
        count=$(log_count "$pattern")
        # shellcheck disable=SC2046 # each point is two words
        drag "$main" $((slot_x + row_dx + slot * step_dx + slot_w / 2)) $((slot_y + row_dy + slot_h / 2 + dy)) \
            $(target_point "$what" "$dy")
        wait_for 10 log_reaches "$pattern" $((count + 1)) || fail "the novice $slot of <$x, $y> was not trained: $what"
        slot=$((slot + 1))
    done
    # The pane's close button stands at the pane's left edge.
    click_at "$main" $((pane_left - 1 - (close_r - close_l) / 2)) $(((close_t + close_b) / 2))
    wait_for 10 log_reaches '} // CMD: close right bar' $((closed + 1)) || fail "the pane of <$x, $y> did not close"
}

# The hand's cards: the slot of a card as the log's hand lines last named it.
# The slots cast from in this turn (a cast card keeps its slot until the turn's end).
cast_slots=" "
card_slot() { # card
    cat "$work/home/Logs/"*.txt | grep -a -oE 'HAND :[0-9]+@[0-9]+' | awk -F'[:@]' -v id="$1" -v used="$cast_slots" '
        { card[$3] = $2 }
        END { for (s = 0; s < 5; s++) if ((s in card) && card[s] == id && index(used, " " s " ") == 0) { print s; exit } }'
}
# A card of the hand dropped on a window point; the log tells the spell ordered.
cast_card() { # card x y
    local slot potents
    slot=$(card_slot "$1")
    [ -n "$slot" ] || fail "card $1 is not in the hand"
    cast_slots="$cast_slots$slot "
    potents=$(log_count ':kernel CAST :')
    # shellcheck disable=SC2046 # a point is two words
    drag "$main" $(card_point "$slot") "$2" "$3"
    wait_for 10 log_reaches ':kernel CAST :' $((potents + 1)) || fail "card $1 dropped at $2 $3 was not cast"
}
# A card of the hand held over a target that refuses it: a tip beside the pointer says why (the picture of
# the screen shows it); let go there, the card is not cast.
refused_drag() { # card x y name
    local slot potents sx sy tip
    slot=$(card_slot "$1")
    [ -n "$slot" ] || fail "card $1 is not in the hand"
    potents=$(log_count ':kernel CAST :')
    read -r sx sy <<<"$(card_point "$slot")"
    xdotool windowraise "$main"
    timeout 5 xdotool mousemove --sync --window "$main" "$sx" "$sy" 2>/dev/null || xdotool mousemove --window "$main" "$sx" "$sy"
    xdotool mousedown 1
    pointer_to "$main" "$sx" $((sy + 30))
    pointer_to "$main" $(((sx + $2) / 2)) $(((sy + $3) / 2))
    pointer_to "$main" "$2" "$3"
    pointer_to "$main" $(($2 + 2)) $(($3 + 1))
    wait_for 3 box_shown || true
    tip=$(box_window)
    if [ -z "$tip" ]; then
        xdotool mouseup 1
        fail "card $1 held over a target that refuses it showed no tip"
    fi
    # The tip once drawn, then the screen with the card held over the target.
    still_picture "$work/$4-tip.xwd" 3 -id "$tip" || fail "no picture of the tip"
    still_picture "$work/$4.xwd" 3 -root || fail "no picture of the screen"
    png_behind "$4-tip"
    png_behind "$4"
    xdotool mouseup 1
    wait_for 1 no_box || fail "the tip stayed after the card was let go"
    [ "$(log_count ':kernel CAST :')" -eq "$potents" ] || fail "card $1 was cast on a target that refuses it"
}
# The task done: End turn, no retry box, the next scenario's board and pages.
win_and_go_on() { # n
    local retries boards
    retries=$(log_count 'BSc::SRD_()')
    boards=$(log_count 'CMD: next board ')
    board_picture "scenario$1-orders"
    end_turn
    through_cards 'CMD: next board ' $((boards + 1)) "scenario$1" || fail "the turn of scenario $1 loaded no board"
    next_board_is $((boards + 1)) $(($1 + 1))
    [ "$(log_count 'BSc::SRD_()')" -eq "$retries" ] || fail "scenario $1 played as taught was offered a retry"
    cast_slots=" "
    step="scenario $(($1 + 1))"
    read_pages "scenario$(($1 + 1))"
    board_picture "scenario$(($1 + 1))-board"
}

step="scenario 2: training"
# Every novice of the town an archer, the archers out of the town; in the Orbhold a swordsman and Clarity.
train_at 8 6 "$town_dy" arrow arrow arrow arrow
move_group 8 6 8 7
train_at 8 9 0 sword 4
win_and_go_on 2

step="scenario 3: the spell that makes a town"
# Before the Clarity is trained the card cannot be paid for: held over the recruit, the tip says so.
# shellcheck disable=SC2046 # a point is two words
refused_drag 301 $(square_point 6 11) scenario3-refused
train_at 8 9 0 4
# shellcheck disable=SC2046 # a point is two words
cast_card 301 $(square_point 6 11)
win_and_go_on 3

# The whirlpool on the board picture.
read -r pool_l pool_t pool_r pool_b <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CRect, WhirlpoolRect')"
for value in pool_l pool_t pool_r pool_b; do
    [ -n "${!value}" ] || fail "the layout tables give no $value"
done
# The whirlpool takes the lower right half of its rectangle: a point three quarters across and down.
whirlpool_point() {
    echo $(((pool_l + 3 * pool_r) / 4 + origin_x)) $(((pool_t + 3 * pool_b) / 4 + origin_y))
}

step="scenario 4: the hand emptied"
# World mana; Faerie Knight on each recruit, Fortitude and Caravan on the group, Settlement thrown away.
train_at 8 9 0 32
# shellcheck disable=SC2046 # a point is two words
click_at "$main" $(square_point 8 7)
# The group bar shows the group's minions once the window holds still.
still_picture "$work/selected.xwd" 3 -id "$main"
# shellcheck disable=SC2046 # a point is two words
cast_card 708 $(tile_point 0)
# shellcheck disable=SC2046 # a point is two words
cast_card 708 $(tile_point 1)
# shellcheck disable=SC2046 # a point is two words
cast_card 212 $(square_point 8 7)
# shellcheck disable=SC2046 # a point is two words
cast_card 199 $(square_point 8 7)
# shellcheck disable=SC2046 # a point is two words
cast_card 301 $(whirlpool_point)
win_and_go_on 4

step="scenario 5: the center town taken"
# Cleansing Light on the opponent's group, then into the town.
# shellcheck disable=SC2046 # a point is two words
cast_card 148 $(square_point 4 5)
move_group 6 6 6 5
win_and_go_on 5

step="scenario 6: the opponent's Orbhold taken"
# A step a turn: beside the Orbhold, then onto it.
move_group 2 3 3 3
board_picture scenario6-orders1
commences=$(log_count ':kernel COMMENCE :')
end_turn
through_cards ':kernel COMMENCE :' $((commences + 1)) scenario6-turn1 || fail "the first turn of scenario 6 did not end"
board_picture scenario6-turn2
move_group 3 3 3 2
board_picture scenario6-orders2
end_turn
through_cards 'Local player has won' 1 scenario6 || fail "taking the opponent's Orbhold won no game"
wait_for 10 box_shown || fail "the victory is not shown"
box=$(box_window)
picture "$box" victory
# A click on the picture goes on (it would close by itself after a while).
read -r _ _ box_w box_h <<<"$(window_geometry "$box")"
click_at "$box" $((${box_w:-2} / 2)) $((${box_h:-2} / 2))
wait_for 40 log_reaches 'screen 2 shown' 2 || fail "the game won did not end on the contents page"
wait_for 10 no_box || true
main=$(main_window)
picture "$main" won
[ "$(xdotool getwindowname "$main")" = "Orbhold - red" ] || fail "the player is no longer logged in"

step="leaving"
# The tutorial again; the first page's left button leaves it.
click_at "$main" 300 137
wait_for 60 log_reaches 'screen 4 shown' 2 || fail "the tutorial link started no game the second time"
wait_for 20 box_shown || fail "no page of the tutorial the second time"
picture "$(box_window)" again-page
click_at "$(box_window)" 82 215
wait_for 20 log_reaches 'screen 2 shown' 3 || fail "leaving the tutorial did not go back to the contents page"
wait_for 10 no_box || true
main=$(main_window)
picture "$main" left
[ "$(xdotool getwindowname "$main")" = "Orbhold - red" ] || fail "the player is no longer logged in"
step="closing the window"
# The tutorial once more, its pages read; the window closed as by its close button or Alt+F4 asks whether the
# player concedes, and Yes goes back to the contents page. Closing the main window then ends the program.
click_at "$main" 300 137
wait_for 60 log_reaches 'screen 4 shown' 3 || fail "the tutorial link started no game the third time"
read_pages closing
main=$(main_window)
python3 "$top/kestrane/ksapp/close_window.py" "$main"
wait_for 10 box_shown || fail "closing the game's window asked nothing (the program runs on without a window?)"
box=$(box_window)
picture "$box" close-question
click_button "$box" close-question 123
wait_for 20 log_reaches 'screen 2 shown' 4 || fail "conceding by the window's close did not go back to the contents page"
wait_for 10 no_box || true
main=$(main_window)
[ -n "$main" ] || fail "no window is left after the game's window was closed"
picture "$main" closed-game
python3 "$top/kestrane/ksapp/close_window.py" "$main"
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "closing the main window left the program running"
pid=""
pictures_written
echo "tutorial_check: the tutorial played through its six scenarios (one tried again, all won), left, and closed"
