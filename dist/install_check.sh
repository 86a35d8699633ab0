#!/usr/bin/env bash
# The game installed as a packager installs it, played as a player plays it: the build installed into a
# temporary prefix, the prefix made read-only, the servers of scripts/servers started, the installed client
# started by its desktop entry's command with a fresh HOME (its settings name only the servers), logged in
# as red; its logs and decks must be in that HOME's XDG folders and nothing written into the prefix. Then
# red and blue play a game with the installed headless client.
#   install_check.sh <build> <source> <chat probe>
# As root the installed programs run as the user nobody, for whom the read-only prefix is read-only.
set -euo pipefail
build="$1"
top="$2"
probe="$3"
source "$top/kestrane/ksapp/check_lib.sh"
work=$(mktemp -d)
pid=""
servers_pid=""
warden_pid=""
cleanup() {
    kill_own "$pid" "$warden_pid" "${headless_pids[@]}"
    stop_servers
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
headless_pids=()
trap cleanup EXIT

as_player=()
if [ "$(id -u)" = 0 ]; then
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# A folder the player owns, which the player reaches through the work folder.
chmod 755 "$work"
player_folder() { # path
    mkdir -p "$1"
    [ "$(id -u)" != 0 ] || chown nobody:nogroup "$1"
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.txt" || { cat "$work/install.txt" >&2; fail "the install failed"; }
chmod -R a-w "$prefix"
touch "$work/installed"
desktop="$prefix/share/applications/orbhold.desktop"
[ -f "$desktop" ] || fail "no desktop entry in $prefix/share/applications"
command=$(sed -n 's/^Exec=//p' "$desktop")
program="$prefix/bin/$command"
[ -x "$program" ] || fail "the desktop entry's command $command is not installed in $prefix/bin"

start_servers
ca="$work/ca.pem"
cp "$work/state/tls/ca.pem" "$ca"
chmod 644 "$ca"

# A player who never played: a HOME with only the settings that name the servers.
player="$work/player"
player_folder "$player"
"${as_player[@]}" mkdir -p "$player/.config/Orbhold"
printf '[UserInput]\nLogin=sz:red\n[Servers]\nConfigSite=sz:127.0.0.1:%s\n[Transport]\nTlsCaFile=sz:%s\n' \
    "$web_port" "$ca" | "${as_player[@]}" tee "$player/.config/Orbhold/Orbhold.ini" > /dev/null
logs="$player/.local/state/Orbhold/Logs"
log_has() { # pattern: the client's log holds it
    cat "$logs"/Lobby*.txt 2>/dev/null | grep -q "$1"
}
(cd / && exec env -u ORBHOLD_CONFIG_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
    HOME="$player" QT_QPA_PLATFORM=xcb "${as_player[@]}" "$program" > "$work/client.txt" 2>&1) &
pid=$!
wait_for 60 named_window_shown '^Orbhold( - |$)' || { cat "$work/client.txt" >&2; fail "the installed client showed no window"; }
main=$(window_named '^Orbhold( - |$)')
xdotool windowmove --sync "$main" 0 0
log_in "$main" "$(sample_password red)"
# INSTALL_CHECK_SHOT=<file.png>: a picture of the contents page the installed client reached.
if [ -n "${INSTALL_CHECK_SHOT:-}" ]; then
    sleep 1
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$INSTALL_CHECK_SHOT"
fi
kill_own "$pid"
wait "$pid" 2>/dev/null || true
pid=""

# The player's files are in the XDG folders of that HOME, the shared ones linked from the installation.
data="$player/.local/share/Orbhold"
ls "$logs"/Lobby*.txt > /dev/null 2>&1 || fail "no log in $logs"
ls "$player/.local/state/Orbhold"/Init-Lobby*.txt > /dev/null 2>&1 || fail "no start-up log in $player/.local/state/Orbhold"
ls "$data/Decks/red/"* > /dev/null 2>&1 || fail "the sample decks were not copied into $data/Decks"
# That home is the installation the client runs in, as the program of its bin: no install branch.
folders=$(cat "$player/.local/state/Orbhold"/Init-Lobby*.txt | grep 'Data folders:' | tail -1 | tr -d '\r' | sed 's/[[:space:]]*$//')
[ "${folders##*Data folders: }" = "home $data" ] || fail "the client's folders are not the player's home alone: $folders"
[ "$(readlink "$data/bin")" = "$prefix/share/orbhold/bin" ] || fail "$data/bin is not the installation's"
[ -f "$player/.cache/Orbhold/Orbhold.ncd" ] || fail "the card data is not in $player/.cache/Orbhold"
written=$(find "$prefix" -newer "$work/installed" -print)
[ -z "$written" ] || fail "the client wrote into the installation: $written"
echo "install_check: the installed client logged in; logs in $logs, decks in $data/Decks"

# A game of the installed headless client: the warden (green) opens the channel, red concedes after three
# turns.
warden_home="$work/warden"
mkdir -p "$warden_home"
printf '[Transport]\nTlsCaFile=sz:%s\n' "$ca" > "$warden_home/Orbhold.ini"
mkfifo "$work/warden.in"
ORBHOLD_CONFIG_DIR="$warden_home" "$probe" < "$work/warden.in" > "$work/warden.txt" 2>&1 &
warden_pid=$!
exec 7> "$work/warden.in"
echo "connect $chat_port green $(sample_password green)" >&7
wait_for 20 grep -q '^connect 0' "$work/warden.txt" || { cat "$work/warden.txt" >&2; fail "the warden did not connect"; }
echo "raw OPER warden $(cat "$work/state/operator-password")" >&7
echo "raw WARDEN GAME #gc1 red blue" >&7
sleep 1
for side in red blue; do
    opponent=blue colour=1
    [ "$side" = red ] || { opponent=red colour=0; }
    player_folder "$work/$side"
    mkfifo "$work/$side.in"
    [ "$(id -u)" != 0 ] || chown nobody:nogroup "$work/$side.in"
    end=()
    [ "$side" = blue ] || end=(--end concede)
    "${as_player[@]}" "$prefix/bin/orbhold-headless" --launch "$side $opponent 127.0.0.1 $chat_port #gc1 $colour" \
        --password "$(sample_password "$side")" --home "$work/$side" --turns 3 "${end[@]}" --ca-file "$ca" \
        < "$work/$side.in" > "$work/$side.txt" 2>&1 &
    headless_pids+=($!)
done
exec 8> "$work/red.in" 9> "$work/blue.in"
for side in red blue; do
    wait_for 120 grep -q '^lobby' "$work/$side.txt" ||
        { cat "$work/red.txt" "$work/blue.txt" >&2; fail "$side's installed headless client did not finish the game"; }
done
grep -q '^turn 3 ' "$work/red.txt" || { cat "$work/red.txt" >&2; fail "red played fewer than three turns"; }
grep -q '^result ' "$work/blue.txt" || { cat "$work/blue.txt" >&2; fail "blue's game had no result"; }
echo "install_check: the installed headless clients played a game to red's concession"
