#!/usr/bin/env bash
# The tutorial as a new player plays it, by the pointer only, on the X server of the environment: a client
# with a home and settings of its own (no picture loaded before) logs in, opens the tutorial from the
# contents page and reads its pages; the board is drawn (not only its background), End turn without the
# instructed moves fails the task, "try again" starts the board over with every group drawn as at the start,
# and leaving the tutorial goes back to the contents page, still logged in. Every step leaves a picture of
# the window in the artifacts folder.
#   tutorial_check.sh <orbhold> <build folder> <source folder>
set -euo pipefail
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
fail() {
    echo "tutorial_check: $*" >&2
    exit 1
}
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
# A click of the left button at a point of a window; the pointer moves there first.
click_at() { # window x y
    xdotool windowraise "$1"
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" 2>/dev/null || xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
}
# The window's picture: kept as a PNG in the artifacts, its pixels in <work>/<name>.xwd.
picture() { # window name
    xdotool windowraise "$1"
    sleep 0.5
    xwd -id "$1" -silent > "$work/$2.xwd"
    python3 "$top/kestrane/ksapp/window_picture.py" png "$work/$2.xwd" "$shots/tutorial-pointer-$2.png"
}
# Answers the scenario's pages with their right button (Next, then Play on the last) until none is left
# (one window may show page after page).
read_pages() { # name
    local i=0 box
    wait_for 20 box_shown || fail "no page of the scenario"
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
click_at "$box" 123 215
read_pages again
main=$(main_window)
xdotool mousemove --window "$main" 5 595
picture "$main" board-again
# The same board with the same groups as at the start: only the turn counter in the corner may differ.
python3 "$top/kestrane/ksapp/window_picture.py" same "$work/board.xwd" "$work/board-again.xwd" 350 200 800 520 ||
    fail "the board tried again differs from its start"

step="leaving"
click_at "$main" 740 550
wait_for 20 box_shown || fail "End turn without the moves offered no retry"
click_at "$(box_window)" 263 215
wait_for 20 box_shown || fail "no page of the next scenario"
picture "$(box_window)" next-page
# The page's left button leaves the tutorial.
click_at "$(box_window)" 82 215
wait_for 20 log_reaches 'screen 2 shown' 2 || fail "leaving the tutorial did not go back to the contents page"
wait_for 10 no_box || true
main=$(main_window)
picture "$main" left
[ "$(xdotool getwindowname "$main")" = "Orbhold - red" ] || fail "the player is no longer logged in"
echo "tutorial_check: the tutorial started, was tried again and left for the contents page"
