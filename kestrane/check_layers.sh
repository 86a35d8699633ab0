#!/usr/bin/env bash
# Checks that each of the game's libraries, given lowest first, calls nothing that only a library above it
# defines: the layers may reach upward only through virtual functions (and inline code in headers).
#   check_layers.sh [--includes ROOT MANIFEST LAYER... --] LIBRARY...
# With --includes it also reads the #include lines of the product's code in those layers (see
# cmake/check_includes.sh): none may include a header of a higher layer or test code.
# The symbol tables are read side by side and matched in one pass, so the check costs about what reading
# them costs.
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
[ ${#libs[@]} -gt 0 ] || exit $status
# "D<tab>index<tab>symbol" for what a library defines, "U<tab>index<tab>symbol" for what it calls. A type's
# identity (its typeinfo and typeinfo name, which the sanitizers' type checks name) is no call: gcc makes
# both weak, clang defines them where the class's first virtual function is.
pids=()
for ((i = 0; i < ${#libs[@]}; ++i)); do
    nm "${libs[i]}" | awk -v i="$i" '
        $NF ~ /^_ZT[IS]/ { next }
        $1 == "U" { print "U\t" i "\t" $2 }
        $2 ~ /^[TDBR]$/ { print "D\t" i "\t" $3 }' >"$tmp/symbols$i" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" # a library nm cannot read fails the check
done
# A library's own definitions answer its own calls; a call that only a library above defines is a fault.
cat "$tmp"/symbols* | awk -F '\t' '
    $1 == "D" { defined[$3] = defined[$3] " " $2; own[$2 SUBSEP $3] = 1; next }
    { needed[NR] = $2 "\t" $3 }
    END {
        for (n in needed) {
            split(needed[n], f, "\t")
            if ((f[1] SUBSEP f[2]) in own || !(f[2] in defined))
                continue
            count = split(defined[f[2]], by, " ")
            for (k = 1; k <= count; ++k)
                if (by[k] + 0 > f[1] + 0)
                    print f[1] "\t" by[k] "\t" f[2]
        }
    }' | sort -t "$(printf '\t')" -k1,1n -k2,2n -k3,3 -u >"$tmp/faults"
pair=""
shown=0
while IFS=$'\t' read -r i j symbol; do
    if [[ "$i $j" != "$pair" ]]; then
        pair="$i $j"
        shown=0
        echo "$(basename "${libs[i]}") calls into $(basename "${libs[j]}"):"
        status=1
    fi
    if ((shown < 20)); then
        echo "  $(c++filt <<<"$symbol")"
        shown=$((shown + 1))
    fi
done <"$tmp/faults"
exit $status
