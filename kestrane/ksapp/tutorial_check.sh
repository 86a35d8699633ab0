#!/usr/bin/env bash
# The tutorial as a new player plays it, by the pointer only, on the X server of the environment: a client
# with a home and settings of its own (no picture loaded before) logs in, opens the tutorial from the
# contents page and reads its pages; the board is drawn (not only its background), End turn without the
# instructed moves fails the task, "try again" starts the board over with every group drawn as at the start.
# Then every scenario is played to its result: the first as instructed by dragging the groups (their arrows
# shown), the next four failed and moved on from with "No" (a card the opponent casts clicked away), the
# last won by walking onto the opponent's Orbhold in two turns (the victory shown, the game over on the
# contents page). The tutorial opened again is left from its first page for the contents page, still
# logged in. Every step leaves a picture of the window in the artifacts folder.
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
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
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
main_window() {
    xdotool search --all --onlyvisible --pid "$pid" --name '^Orbhold( - |$)' 2>/dev/null | tail -1
}
box_window() {
    local main
    main=$(main_window)
    xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "${main:-none}" | sort -n | tail -1
}
box_shown() {
    [ -n "$(box_window)" ]
}
no_box() {
    [ -z "$(box_window)" ]
}
# The window's picture: kept as a PNG in the artifacts, its pixels in <work>/<name>.xwd.
picture() { # window name
    xdotool windowraise "$1"
    sleep 0.5
    xwd -id "$1" -silent > "$work/$2.xwd"
    python3 "$top/kestrane/ksapp/window_picture.py" png "$work/$2.xwd" "$shots/tutorial-pointer-$2.png"
}
# A click on the button of a box whose picture was just kept, in the column given: the box's height follows
# its text, so the button's row is read from the picture.
click_button() { # window name x
    local y
    y=$(python3 "$top/kestrane/ksapp/window_picture.py" button "$work/$2.xwd" "$3") || fail "no button in the picture $2"
    click_at "$1" "$3" "$y"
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
        sleep 1.5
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
python3 "$top/kestrane/ksapp/window_picture.py" same "$work/board.xwd" "$work/board-again.xwd" 350 200 800 520 ||
    fail "the board tried again differs from its start"

# The game window's geometry, read from the layout tables the client is built from.
layout_numbers() { # file pattern: the numbers after the first match of the pattern
    grep -m1 -oE -- "$2.*" "$top/$1" | sed -E "s/^$2//" | grep -oE -- '-?[0-9]+' | tr '\n' ' '
}
read -r tile_w tile_h <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CSize, TileSize')"
read -r origin_x origin_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardOrigin')"
read -r offset_x offset_y <<<"$(layout_numbers kestrane/ksui/game/tiles/screen_layout.h 'ORB_LAYOUT_CONST\(CPoint, BoardSquareOffset')"
for value in tile_w tile_h origin_x origin_y offset_x offset_y; do
    [ -n "${!value}" ] || fail "the layout tables give no $value"
done
# The window point of a square's centre. The player is blue: its board is drawn in the cells the tutorial's
# boards are authored in.
square_point() { # x y
    echo $(((($1 - $2 + offset_x) * tile_w / 2) + origin_x)) $(((($1 + $2 + offset_y) * tile_h / 2) + tile_h / 2 + origin_y))
}
# A drag with the pointer: press on the square, a move past the drag threshold, the move to the other
# square, release.
drag() { # window x y x2 y2
    xdotool windowraise "$1"
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || xdotool mousemove --window "$1" "$2" "$3"
    xdotool mousedown 1
    xdotool mousemove --window "$1" "$2" $(($3 + 30))
    sleep 0.1
    xdotool mousemove --window "$1" $((($2 + $4) / 2)) $((($3 + $5) / 2))
    sleep 0.1
    timeout 5 xdotool mousemove --sync --window "$1" "$4" "$5" 2>/dev/null || xdotool mousemove --window "$1" "$4" "$5"
    sleep 0.3
    xdotool mouseup 1
}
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
    ! python3 "$top/kestrane/ksapp/window_picture.py" same "$work/$3.xwd" "$work/$4.xwd" \
        $((x - 20)) $((y - 8)) $((x + 20)) $((y + 8))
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
# opponent's, stays until it is clicked); every card's picture is kept.
through_cards() { # pattern count name
    local cards=0 t box
    for ((t = 0; t < 400; t++)); do
        log_reaches "$1" "$2" && return 0
        box=$(box_window)
        if [ -n "$box" ] && ! log_reaches "$1" "$2"; then
            cards=$((cards + 1))
            [ "$cards" -le 5 ] || fail "the cards shown in the turn of $3 never end"
            picture "$box" "$3-card$cards"
            click_at "$box" 115 100
            sleep 1
        fi
        sleep 0.1
    done
    log_reaches "$1" "$2"
}
# A failed task: End turn, the trainer's retry box (its picture kept), No: on to the next scenario's pages.
fail_and_go_on() { # n
    local retries boards box
    step="scenario $1 failed"
    retries=$(log_count 'BSc::SRD_()')
    boards=$(log_count 'CMD: next board ')
    end_turn
    through_cards 'BSc::SRD_()' $((retries + 1)) "scenario$1" || fail "End turn in scenario $1 offered no retry"
    wait_for 10 box_shown || fail "the retry box of scenario $1 is not shown"
    box=$(box_window)
    picture "$box" "scenario$1-retry"
    click_button "$box" "scenario$1-retry" 263
    next_board_is $((boards + 1)) $(($1 + 1))
    step="scenario $(($1 + 1))"
    read_pages "scenario$(($1 + 1))"
    board_picture "scenario$(($1 + 1))-board"
}

step="scenario 1 as instructed"
boards=$(log_count 'CMD: next board ')
retries=$(log_count 'BSc::SRD_()')
move_group 8 6 8 7
move_group 6 8 6 9
move_group 9 6 9 7
board_picture scenario1-orders
# Each move is down the player's view: its arrow lies on the square the group goes to.
for target in "8 7" "6 9" "9 7"; do
    # shellcheck disable=SC2086 # a cell is two words
    square_changed $target board-again scenario1-orders || fail "no arrow shows on <${target/ /, }>"
done
end_turn
next_board_is $((boards + 1)) 2
[ "$(log_count 'BSc::SRD_()')" -eq "$retries" ] || fail "the task done as instructed was offered a retry"
step="scenario 2"
read_pages scenario2
board_picture scenario2-board
for n in 2 3 4 5; do
    fail_and_go_on "$n"
done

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
picture "$(box_window)" victory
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
echo "tutorial_check: the tutorial played through its six scenarios (one tried again, one won) and left"
