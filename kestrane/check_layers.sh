#!/usr/bin/env bash
# Checks that each of the game's libraries, given lowest first, calls nothing that only a library above it
# defines: the layers may reach upward only through virtual functions (and inline code in headers).
# The symbol tables are read side by side and matched in one pass, so the check costs about what reading
# them costs.
set -euo pipefail
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
libs=("$@")
[ ${#libs[@]} -gt 0 ] || exit 0
# "D<tab>index<tab>symbol" for what a library defines, "U<tab>index<tab>symbol" for what it calls.
pids=()
for ((i = 0; i < ${#libs[@]}; ++i)); do
    nm "${libs[i]}" | awk -v i="$i" '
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
status=0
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
