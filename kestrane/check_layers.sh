#!/usr/bin/env bash
# Checks that each of the game's libraries, given lowest first, calls nothing that only a library above it
# defines: the layers may reach upward only through virtual functions (and inline code in headers).
#   check_layers.sh [--includes ROOT MANIFEST LAYER... --] LIBRARY...
# With --includes it also reads the #include lines of the product's code in those layers (see
# cmake/check_includes.sh): none may include a header of a higher layer or test code.
set -euo pipefail
export LC_ALL=C
status=0
if [[ ${1-} == --includes ]]; then
    shift
    includes=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        includes+=("$1")
        shift
    done
    if [[ $# -eq 0 ]]; then
        echo "$0: --includes without its closing --" >&2
        exit 2
    fi
    shift
    "$(dirname "$0")/../cmake/check_includes.sh" "${includes[@]}" || status=1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
libs=("$@")
for ((i = 0; i < ${#libs[@]}; ++i)); do
    nm --defined-only "${libs[i]}" | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' |
        sort -u >"$tmp/defined$i"
    nm --undefined-only "${libs[i]}" | awk '{ $1 = ""; print substr($0, 2) }' | sort -u |
        comm -23 - "$tmp/defined$i" >"$tmp/needed$i"
done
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
