#!/usr/bin/env bash
# scripts/servers keeps the servers up and takes them all down: a web service that is killed is started
# again while the chat server runs on, a request sent meanwhile is answered, and a TERM to the script ends
# every process it started (a TERM left the web service running before), and a chat port that another
# program holds ends the script with a word instead of a chat server that listens nowhere. Runs the script
# on free ports with a state folder of its own, in a folder only its owner may enter: as root the daemons
# still run as their own users, and the folder they saw their state in goes with the script. Stops only what
# it started, by its process group.
#   servers_test.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
for program in servers/web/orbhold-web servers/accounts/orbhold-accounts servers/chat/module/m_orbhold.so; do
    if [ ! -e "$build/$program" ]; then
        echo "servers_test: $build/$program is missing; build first" >&2
        exit 1
    fi
done
if [ ! -x /usr/sbin/inspircd ]; then
    echo "servers_test: the chat daemon (package inspircd) is missing" >&2
    [ -z "${CI:-}" ] || exit 1
    exit 0
fi
state=$(mktemp -d "${TMPDIR:-/tmp}/orbservers-XXXXXX")
# Where the script cannot show the daemons their folders (root without mount namespaces), they must enter it.
if [ "$(id -u)" -eq 0 ] && ! unshare -m true 2>/dev/null; then chmod 755 "$state"; fi
group=""
finish() {
    if [ -n "$group" ] && [ -n "$(pgrep -g "$group" || true)" ]; then
        kill -KILL -- "-$group" 2>/dev/null || true
    fi
    rm -rf "$state"
}
trap finish EXIT
fail() {
    echo "servers_test: $*" >&2
    cat "$state/out" >&2 || true
    exit 1
}
# A port nothing listens on now.
free_port() {
    local p
    while :; do
        p=$((20000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
    done
}
listens() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
wait_for() { # what seconds command...
    local what="$1" seconds="$2"
    shift 2
    for _ in $(seq 1 $((seconds * 10))); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "$what"
}
# The pid of a program of the script's process group (a process of ours, found by its group).
member() { pgrep -g "$group" -x "$1" | head -n 1; }

web_port=$(free_port)
chat_port=$(free_port)
setsid "$top/scripts/servers" --build "$build" --state "$state/state" --port "$web_port" --chat-port "$chat_port" \
    >"$state/out" 2>&1 &
script=$!
group=$script
wait_for "the servers did not start" 60 eval 'listens "$web_port" && listens "$chat_port"'
web=$(member orbhold-web)
chat=$(member inspircd)
[ -n "$web" ] && [ -n "$chat" ] || fail "no web service or chat server in the script's group"
# As root, each daemon as its own user, reading its state where that user may enter.
view=""
if [ "$(id -u)" -eq 0 ]; then
    [ "$(ps -o user= -p "$chat")" = irc ] || fail "the chat server runs as $(ps -o user= -p "$chat"), not irc"
    [ "$(ps -o user= -p "$web")" = www-data ] || fail "the web service runs as $(ps -o user= -p "$web"), not www-data"
    view=$(ps -o args= -p "$chat" | sed -n 's|.*--config=\(/[^ ]*\)/chat/inspircd.conf.*|\1|p')
fi

# The answer's status line to a request for the configuration (TLS, the script's authority).
status_line() {
    printf 'GET /config/servers HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' |
        timeout 20 openssl s_client -quiet -connect "127.0.0.1:$web_port" -CAfile "$state/state/tls/ca.pem" \
            2>/dev/null | head -n 1 | tr -d '\r'
}
[ "$(status_line)" = "HTTP/1.1 200 OK" ] || fail "the web service does not answer"

# The service dies: a request sent at once, while it is started again, is answered by the next.
worker=$(pgrep -P "$web" -x orbhold-web | head -n 1)
[ -n "$worker" ] || fail "the web service's keeper runs no service"
kill -KILL "$worker"
[ "$(status_line)" = "HTTP/1.1 200 OK" ] || fail "a request sent while the web service was started again got no answer"
[ "$(pgrep -P "$web" -x orbhold-web | head -n 1)" != "$worker" ] || fail "the same service answered"

# Its keeper dies: the script starts it again, the chat server runs on.
kill -KILL "$web"
wait_for "the web service was not started again" 20 eval '[ -n "$(member orbhold-web)" ] && [ "$(member orbhold-web)" != "$web" ] && listens "$web_port"'
kill -0 "$chat" 2>/dev/null || fail "the chat server stopped with the web service"
grep -q "the web service stopped" "$state/out" || fail "the restart was not reported"
[ "$(status_line)" = "HTTP/1.1 200 OK" ] || fail "the web service started again does not answer"

# A TERM to the script: everything it started goes.
kill -TERM "$script"
wait_for "processes of the script outlived its TERM: $(pgrep -g "$group" -a || true)" 20 eval '[ -z "$(pgrep -g "$group" || true)" ]'
listens "$web_port" && fail "the web service still listens"
[ -z "$view" ] || [ "$view" = "$state/state" ] || [ ! -e "$view" ] || fail "the daemons' view of the state, $view, outlived the script"

# A chat port that another program holds: the daemon would run on without it, so the script says so and
# ends, taking down what it started.
held=$(free_port)
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(1); time.sleep(120)' "$held" &
holder=$!
wait_for "the port was not held" 10 listens "$held"
setsid "$top/scripts/servers" --build "$build" --state "$state/state" --port "$(free_port)" --chat-port "$held" \
    >"$state/out" 2>&1 &
script=$!
group=$script
wait_for "the script ran on beside a chat port another program holds" 60 eval '! kill -0 "$script" 2>/dev/null'
status=0
wait "$script" || status=$?
kill "$holder"
[ "$status" != 0 ] || fail "the script ended as if all were well"
grep -q "cannot listen on 127.0.0.1:$held: another program holds it" "$state/out" || fail "the taken port was not reported"
[ -z "$(pgrep -g "$group" || true)" ] || fail "processes of the script outlived it: $(pgrep -g "$group" -a || true)"
echo "servers_test: a killed web service came back with the chat server running on; a TERM ended all; a taken chat port ended the script"
