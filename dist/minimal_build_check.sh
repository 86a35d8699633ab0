#!/usr/bin/env bash
# A packager's build of the client alone (tests and servers off) makes the client, the headless client and
# the generators of the home's art, cards, decks and boards, and no other program: no test, test tool,
# shot program or server.   minimal_build_check.sh <source> <cmake> [generator options...]
set -euo pipefail
source="$1"
cmake="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" -S "$source" -B "$work" -G Ninja -DBUILD_TESTING=OFF -DORB_BUILD_SERVERS=OFF > "$work/configure.txt" 2>&1 ||
    { cat "$work/configure.txt" >&2; echo "minimal_build_check: the configuration failed" >&2; exit 1; }
cd "$work"
ninja -t graph all > graph.dot
built=$(ninja -t targets all | awk -F': ' '$2 ~ /EXECUTABLE_LINKER|MODULE_LIBRARY_LINKER/ { print $1 }' |
    while read -r program; do
        if grep -qF "label=\"$program\"" graph.dot; then basename "$program"; fi
    done | sort | tr '\n' ' ')
expected="orb_assetgen orb_cardsetdata orb_sampledecks orb_scenarioboards orbhold orbhold-headless "
if [ "$built" != "$expected" ]; then
    echo "minimal_build_check: the build makes \"$built\", not \"$expected\"" >&2
    exit 1
fi
echo "minimal_build_check: $built"
