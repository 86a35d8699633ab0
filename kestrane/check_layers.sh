#!/usr/bin/env bash
# Checks that each of the game's libraries, given lowest first, calls nothing that only a library above it
# defines: the layers may reach upward only through virtual functions (and inline code in headers).
set -euo pipefail
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
libs=("$@")
for ((i = 0; i < ${#libs[@]}; ++i)); do
    nm --defined-only "${libs[i]}" | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' |
        sort -u >"$tmp/defined$i"
    nm --undefined-only "${libs[i]}" | awk '{ $1 = ""; print substr($0, 2) }' | sort -u |
        comm -23 - "$tmp/defined$i" >"$tmp/needed$i"
done
status=0
for ((i = 0; i < ${#libs[@]}; ++i)); do
    for ((j = i + 1; j < ${#libs[@]}; ++j)); do
        found=$(comm -12 "$tmp/needed$i" "$tmp/defined$j")
        if [[ -n $found ]]; then
            echo "$(basename "${libs[i]}") calls into $(basename "${libs[j]}"):"
            printf "  %s\n" "$found" | c++filt | head -20
            status=1
        fi
    done
done
exit $status
