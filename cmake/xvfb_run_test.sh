#!/usr/bin/env bash
# Two commands run at once by xvfb_run.sh, each with -f on one path: each gets a display of its own and an
# empty folder of its own at that path, runs as the user that started it, and leaves the machine's folder as
# it was. The display stays as it was when its last client leaves (a server that reset then turned away the
# client that came next), and a server that names its display and ends before it answers is replaced.
#   xvfb_run_test.sh <xvfb_run.sh>
set -euo pipefail
run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixed="$work/fixed"
mkdir -p "$fixed"
touch "$fixed/the-machines"
side() { # name other
    "$run" -f "$fixed" bash -c '
        set -e
        [ -z "$(ls -A "$1")" ] || { echo "$2: the folder is not empty: $(ls -A "$1")"; exit 1; }
        echo "$DISPLAY" > "$1/$2"
        id -u > "$4/$2.uid"
        echo "$DISPLAY" > "$4/$2.display"
        # Both runs hold the folder at once: the other side writes meanwhile.
        for _ in $(seq 50); do [ -e "$4/$3.display" ] && break; sleep 0.1; done
        sleep 0.3
        [ "$(ls -A "$1")" = "$2" ] || { echo "$2: the folder holds: $(ls -A "$1")"; exit 1; }
    ' side "$fixed" "$1" "$2" "$work"
}
side one two > "$work/one.out" 2>&1 &
first=$!
side two one > "$work/two.out" 2>&1 || { cat "$work/two.out"; exit 1; }
wait "$first" || { cat "$work/one.out"; exit 1; }
[ "$(ls -A "$fixed")" = "the-machines" ] || { echo "the machine's folder holds: $(ls -A "$fixed")"; exit 1; }
[ "$(cat "$work/one.uid")" = "$(id -u)" ] && [ "$(cat "$work/two.uid")" = "$(id -u)" ] ||
    { echo "the commands ran as $(cat "$work/one.uid") and $(cat "$work/two.uid"), not $(id -u)"; exit 1; }
[ "$(cat "$work/one.display")" != "$(cat "$work/two.display")" ] ||
    { echo "both commands had display $(cat "$work/one.display")"; exit 1; }
# A client's mark on the root window is there for the next client, the first having gone.
mark=$("$run" bash -c 'xprop -root -f ORB_RUN_MARK 8s -set ORB_RUN_MARK kept && sleep 0.5 && xprop -root ORB_RUN_MARK')
[ "$mark" = 'ORB_RUN_MARK(STRING) = "kept"' ] || { echo "the display was reset when its client left: $mark"; exit 1; }

# An X server that names a display and ends at once: the command runs on the next server, which answers.
mkdir -p "$work/bin"
cat > "$work/bin/Xvfb" <<FAKE
#!/usr/bin/env bash
if mkdir "$work/first-server" 2>/dev/null; then
    echo 65000 >&3
    exit 0
fi
PATH="$PATH" exec Xvfb "\$@"
FAKE
chmod +x "$work/bin/Xvfb"
PATH="$work/bin:$PATH" "$run" bash -c 'xprop -root >/dev/null && echo "$DISPLAY"' > "$work/replaced.out" 2> "$work/replaced.err" ||
    { cat "$work/replaced.err"; echo "the command did not run on a server that answers"; exit 1; }
grep -q 'ended before it answered a client (try 1 of 3)' "$work/replaced.err" ||
    { cat "$work/replaced.err"; echo "the server that ended was not told"; exit 1; }
[ "$(cat "$work/replaced.out")" != ":65000" ] || { echo "the command ran on the server that ended"; exit 1; }
echo "xvfb_run_test: displays $(cat "$work/one.display") and $(cat "$work/two.display"), a folder of each run's own"
