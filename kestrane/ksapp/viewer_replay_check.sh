#!/usr/bin/env bash
# The replay of a game against the computer, as a player watches it again, by the pointer and the keyboard
# on a real X server. The log is the one a game played by the pointer left (the computer game check's kept
# work folder); when there is none, a short game by the pointer is played first to leave one. A client with
# the log viewer's switch and the sounds on logs in, opens the viewer from the contents page's tutorial link,
# opens the log by File > Open... in the file dialog, and presses Init Game, then Execute with the log's last
# turn as the target: the replay must reach that turn with the records the played game logged, turn by turn
# (the hand's cards, the training, the spells, the moves, the mana). File > Canonify... on the log then
# writes its tidied copy beside it. A picture of each step is kept in the artifacts folder.
#   viewer_replay_check.sh <orbhold> <build folder> <source folder> <artifacts folder> <kept games folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
program=$(realpath "$1")
build=$(realpath "$2")
top=$(realpath "$3")
shots="$4"
kept="$5"
mkdir -p "$shots"
# (A short game played here keeps its pictures in played/.)
rm -rf "$shots"/*.png "$shots/played"
shots=$(realpath "$shots")
work=$(mktemp -d)
chmod 755 "$work"
servers_pid=""
pid=""
main=""
viewer=""
game=""
step="start"
shot_number=0
cleanup() {
    local code=$?
    if [ "$code" -ne 0 ]; then
        echo "viewer_replay_check: failed at step: $step" >&2
        shot "failure" "${viewer:-${main:-}}" || true
        echo "--- program output" >&2
        tail -20 "$work/red/out.txt" >&2 2>/dev/null || true
        echo "--- log" >&2
        log_text 2>/dev/null | tail -40 >&2 || true
    fi
    kill_own "$pid"
    stop_servers
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

say() {
    echo "viewer_replay_check: $*"
}
logs="$work/red/install/Logs"
# The program's own logs: the lobby's and the replay's, not the logs it reads or writes as files.
log_text() {
    local f
    for f in "$logs"/*.txt; do
        case "$(basename "$f")" in Lobby* | LogViewer* | Init*) cat "$f" ;; esac
    done 2>/dev/null | tr -d '\r'
}
log_count() {
    log_text | grep -a -c -- "$1" || true
}
log_has() {
    [ "$(log_count "$1")" -gt 0 ]
}
logged_times() { # pattern count
    [ "$(log_count "$1")" -ge "$2" ]
}
no_window_named() {
    [ -z "$(window_named "$1")" ]
}
# A picture of a window, numbered in the order of the steps.
shot() { # name window
    [ -n "${2:-}" ] || return 0
    numbered_picture "$1" -id "$2"
}

# The log of a game by the pointer: the newest a kept game left (the kept work folders are then let go),
# else one of a short game played here.
newest_game_log() { # folder
    find "$1" -path '*/red/install/Logs/AI*.txt' -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -1 | cut -d' ' -f2-
}
step="the game's log"
mkdir -p "$work/red/install/Logs"
given=$(newest_game_log "$kept")
if [ -n "$given" ]; then
    say "the game's log: $given"
    cp "$given" "$work/given.txt"
    find "$kept" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
else
    say "no kept game: a short game by the pointer leaves one"
    mkdir -p "$work/played"
    TMPDIR="$work/played" KEEP_WORK=1 COMPUTER_GAME_TURNS="${VIEWER_REPLAY_TURNS:-3}" \
        "$top/kestrane/ksapp/computer_game_check.sh" "$program" "$build" "$top" "$shots/played" ||
        say "the short game ended without a victory, as it may"
    given=$(newest_game_log "$work/played")
    [ -n "$given" ] || fail "the short game left no log"
    cp "$given" "$work/given.txt"
fi
given_name=$(basename "$given")
# The turns the played game began: the replay is to begin as many.
last_turn=$(tr -d '\r' < "$work/given.txt" | grep -a -c ':kernel COMMENCE :' || true)
[ "$last_turn" -ge 2 ] || fail "the log holds $last_turn turns; a replay needs two at least"

step="servers"
start_servers
password=$(sample_password red)

step="the client"
dir="$work/red"
mkdir -p "$dir/settings" "$dir/home"
install_home "$dir/install"
# The log lies where the program writes its logs, as the game left it.
cp "$work/given.txt" "$logs/$given_name"
# The viewer's switch on the tutorial link; the sounds on, on a device that plays them to nobody.
# The board's terrain is drawn from the terrain seed of the replaying client's settings: the computer game
# fixed it through the developer switch, so the replay takes the same one.
printf '[UserInput]\nLogin=sz:red\n[Servers]\nConfigSite=sz:127.0.0.1:%s\n[Transport]\nTlsCaFile=sz:%s\n[Options]\nSound=sz:on\n[Debug]\nLogLevel=dword:7\nTrainerLogViewer=sz:on\nTerrainSeedNum=dword:%s\n[Config]\nTerrainSeed=dword:1\nTrustedDomains=sz:%s\n' \
    "$web_port" "$work/state/tls/ca.pem" "${COMPUTER_GAME_SEED:-1}" "$(hostname)" > "$dir/settings/Orbhold.ini"
(cd "$dir/install" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$dir/home" SDL_AUDIODRIVER=dummy \
    ORBHOLD_CONFIG_DIR="$dir/settings" QT_QPA_PLATFORM=xcb "$program" > "$dir/out.txt" 2>&1) &
pid=$!
wait_for 30 named_window_shown '^Orbhold( - |$)' || fail "the program showed no window"
main=$(window_named '^Orbhold( - |$)')
xdotool windowmove --sync "$main" 0 0

step="the login"
log_in "$main" "$password"
shot "contents" "$main"

step="the log viewer"
click_at "$main" 300 137
wait_for 10 named_window_shown '^Log Viewer$' || fail "the tutorial link showed no log viewer"
viewer=$(window_named '^Log Viewer$')
# Beside the main window, where the game's window will not hide it.
xdotool windowmove --sync "$viewer" 810 0
# The size the clicks below are measured in.
xdotool windowsize --sync "$viewer" 682 306
shot "viewer" "$viewer"

# The viewer's menu: a click on File opens its list, whose first item is Open..., the second Canonify...
other_window() { # the newest window of the program besides the main window and the viewer
    xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | sort -n |
        { grep -vx -e "${main:-0}" -e "${viewer:-0}" || true; } | tail -1
}
other_window_shown() {
    [ -n "$(other_window)" ]
}
menu_item() { # item number, from 0
    local list
    click_at "$viewer" 18 8
    wait_for 5 other_window_shown || fail "File opened no list"
    list=$(other_window)
    shot "file-menu" "$list"
    click_at "$list" 30 $((10 + 20 * $1))
}

step="File > Open..."
menu_item 0
wait_for 10 named_window_shown '^Open$' || fail "Open... showed no file dialog"
dialog=$(window_named '^Open$')
shot "open-dialog" "$dialog"
# The log's name typed into the name field, and Open (Canonify's dialog has it too).
name_file() { # dialog name: typed over what the field holds
    click_at "$1" 300 358
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    # The screen holds still once the typing and the list of completions it opens are drawn.
    still_picture "$work/typed.xwd" 3 -root
    # A click on the field's label closes the list of completions the typing opened.
    click_at "$1" 40 358
    still_picture "$work/typed.xwd" 3 -root
}
name_file "$dialog" "$given_name"
shot "open-named" "$dialog"
click_at "$dialog" 561 358
wait_for 10 no_window_named '^Open$' || fail "Open did not take the log"
shot "opened" "$viewer"

step="the replay page"
click_at "$viewer" 93 41
shot "replay-page" "$viewer"

step="Init Game"
click_at "$viewer" 62 72
wait_for 30 log_has 'screen 4 shown' || fail "Init Game showed no game screen"
# The turn fields take input once the set-up is done, which goes on after the game screen shows.
wait_for 30 log_has 'CSLV: the replay is set up' || fail "Init Game never finished setting up the replay"
log_has 'CSLV: the replay is set up, Execute on' || fail "Init Game left Execute off"
game=$(window_named '^Orbhold( - |$)')
[ -n "$game" ] || fail "no game window"
xdotool windowmove --sync "$game" 0 0
shot "game-set-up" "$game"
shot "init-game" "$viewer"

step="Execute"
# The game's records as a log holds them, from the board's set-up up to the last turn's start (its first
# record for the player): the turns begun, the hand's cards, the training, the spells, the groups' moves
# and the mana pools. The records that give an order are left out: the game writes them as the player gives
# it, the replay as it gives the logged orders again, not always the same ones.
game_records() { # log file
    tr -d '\r' < "$1" | sed -E 's/^[0-9/]+ [0-9:]+  //' | awk '/^:kernel BOARD\{/ { on = 1 } on' |
        grep -a -E '^:kernel |moves from Square|^Mana: |^Battle' | grep -a -v -E '^:kernel (MOVE|CAST) ' |
        awk -v last="$last_turn" '/^:kernel PLAYER :/ && ++turns >= last { exit } { print }'
}
replay_log() {
    ls -t "$logs"/LogViewer*.txt 2>/dev/null | head -1
}
turn_begun() { # turn: the replay began it
    local log
    log=$(replay_log)
    [ -n "$log" ] && [ "$(tr -d '\r' < "$log" | grep -a -c ':kernel PLAYER :')" -ge "$1" ]
}
# The log's last turn as the target, then Execute: turn after turn up to it.
click_at "$viewer" 389 72
xdotool key ctrl+a
xdotool type --delay 20 "$last_turn"
shot "target-turn" "$viewer"
click_at "$viewer" 148 72
wait_for 120 turn_begun "$last_turn" || fail "the replay did not reach turn $last_turn"
shot "executed" "$viewer"
shot "game-executed" "$game"
step="the replayed turns"
game_records "$work/given.txt" > "$work/played-records.txt"
game_records "$(replay_log)" > "$work/replayed-records.txt"
[ -s "$work/played-records.txt" ] || fail "the log holds no record of the game"
diff "$work/played-records.txt" "$work/replayed-records.txt" > "$work/records.diff" ||
    fail "the replay left the logged game: $(head -20 "$work/records.diff")"
say "the replay reached turn $last_turn with the game's $(wc -l < "$work/played-records.txt") records"
# The sounds were on: the device opened (a refused one says so in a box and the log).
! log_has '(CSM::CC)' || fail "the sound device did not open"

step="File > Canonify..."
before=$(for f in "$logs"/*; do basename "$f"; done)
menu_item 1
wait_for 10 named_window_shown '^Canonify$' || fail "Canonify... showed no file dialog"
dialog=$(window_named '^Canonify$')
shot "canonify-dialog" "$dialog"
name_file "$dialog" "$given_name"
shot "canonify-named" "$dialog"
click_at "$dialog" 561 358
wait_for 10 no_window_named '^Canonify$' || fail "Canonify did not take the log"
new_files() { # the files of the logs folder that were not there before
    local f
    for f in "$logs"/*; do
        grep -qxF -- "$(basename "$f")" <<<"$before" || basename "$f"
    done
}
tidied_shown() {
    [ -n "$(new_files)" ]
}
wait_for 10 tidied_shown || fail "Canonify wrote no copy beside the log"
tidied=$(new_files | head -1)
say "the tidied copy: $tidied"
# Named after the game: its date, red, blue, their houses' letters, which of them wrote it, its time.
[[ "$tidied" =~ ^[0-9]{6}\ red\ [^\ ]+\ [A-Z?]{2}\ 1\.[0-9]{4}\.txt$ ]] || fail "the copy is named '$tidied'"
cmp -s <(grep -a -c '' "$logs/$given_name") <(grep -a -c '' "$logs/$tidied") ||
    say "the copy joins $(( $(grep -a -c '' "$logs/$given_name") - $(grep -a -c '' "$logs/$tidied") )) broken lines"
stamped() {
    grep -a -c -E '^[0-9]{4}/[0-9]{2}/[0-9]{2} ' "$1" || true
}
[ "$(stamped "$logs/$tidied")" -eq "$(stamped "$logs/$given_name")" ] ||
    fail "the copy holds $(stamped "$logs/$tidied") of the log's $(stamped "$logs/$given_name") lines"
shot "canonified" "$viewer"
