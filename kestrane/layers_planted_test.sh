#!/usr/bin/env bash
# The include check knows the model's libraries one by one, in the order of kestrane/README.md's table: for
# every two libraries next to each other there, a source file planted in the lower one that includes a header
# of the upper one fails the check and is named, unless both lie in the one layer given as joined.
#   layers_planted_test.sh ROOT MANIFEST README JOINED -- LAYER...
# JOINED is a comma-separated list of folders that share a layer on purpose (empty: none). Folders of the
# table that hold no product source (the test libraries) are no layer and are passed over. The tree is read
# through a shadow of links, so that the planted files never touch the sources.
set -euo pipefail
root=$(cd "$1" && pwd)
manifest=$2
readme=$3
joined=",$4,"
[[ $5 == -- ]] || {
    echo "usage: $0 ROOT MANIFEST README JOINED -- LAYER..." >&2
    exit 2
}
shift 5
layers=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The table's folders, lowest first ("| `spells/_functor`, `spells/_support` | ..." gives two).
mapfile -t folders < <(sed -n '/^## Libraries, lowest first/,/^## /p' "$readme" |
    awk -F'|' '/^\| `/ { n = split($2, f, ","); for (i = 1; i <= n; ++i) { gsub(/[ `]/, "", f[i]); print "kestrane/" f[i] } }')
[[ ${#folders[@]} -gt 1 ]] || {
    echo "FAIL: no table of libraries in $readme"
    exit 1
}

# The layer of a path: the deepest folder of the layers that holds it (as the check places it).
declare -A layerOf
for ((i = 0; i < ${#layers[@]}; ++i)); do
    IFS=',' read -r -a members <<<"${layers[i]}"
    for member in "${members[@]}"; do
        layerOf[$member]=$i
    done
done
placeOf() {
    local dir=${1%/*}
    while [[ $dir == */* || -n ${layerOf[$dir]+x} ]]; do
        if [[ -n ${layerOf[$dir]+x} ]]; then
            echo "$dir"
            return
        fi
        [[ $dir == */* ]] || break
        dir=${dir%/*}
    done
    echo ""
}

mkdir "$tmp/root"
for entry in "$root"/*; do
    ln -s "$entry" "$tmp/root/"
done
# Makes each folder on the way to FOLDER (under the shadow root) a real folder of links, so that a file can
# be added to it.
unfold() {
    local path="" part entry
    local -a parts
    IFS='/' read -r -a parts <<<"$1"
    for part in "${parts[@]}"; do
        path=${path:+$path/}$part
        if [[ -L $tmp/root/$path ]]; then
            rm "$tmp/root/$path"
            mkdir "$tmp/root/$path"
            for entry in "$root/$path"/* "$root/$path"/.[!.]*; do
                if [[ -e $entry ]]; then
                    ln -s "$entry" "$tmp/root/$path/"
                fi
            done
        fi
    done
}

failures=0
planted=0
lower=""
for folder in "${folders[@]}"; do
    if ! grep -q "^product $folder/" "$manifest"; then
        continue # test code, no layer of the product
    fi
    if [[ -z ${layerOf[$folder]+x} ]]; then
        echo "FAIL: $folder is in no layer of the include check"
        failures=$((failures + 1))
        continue
    fi
    if [[ -n $lower ]]; then
        header=""
        while read -r candidate; do
            if [[ $(placeOf "$candidate") == "$folder" ]]; then
                header=$candidate
                break
            fi
        done < <(cd "$root" && find "$folder" -name '*.h' ! -name '*_testing.h' | sort)
        if [[ -n $header ]]; then
            unfold "$lower"
            file="$lower/planted_upward_include.cpp"
            printf '#include "%s"\n' "$header" >"$tmp/root/$file"
            { cat "$manifest"; echo "product $file"; } >"$tmp/manifest"
            status=0
            "$root/cmake/check_includes.sh" "$tmp/root" "$tmp/manifest" "${layers[@]}" >"$tmp/out" 2>&1 || status=$?
            found=0
            grep -q "^$file:1: includes $header, a header of a higher layer" "$tmp/out" && found=1
            if [[ $joined == *",$lower,"* && $joined == *",$folder,"* ]]; then
                if [[ $found -eq 1 ]]; then
                    echo "FAIL: $lower and $folder are given as joined, yet the check tells them apart"
                    failures=$((failures + 1))
                fi
            elif [[ $status -ne 1 || $found -ne 1 ]]; then
                echo "FAIL: $lower including $header passes the check (exit status $status)"
                failures=$((failures + 1))
            else
                echo "$lower including $header: refused"
            fi
            planted=$((planted + 1))
            rm "$tmp/root/$file"
        fi
    fi
    lower=$folder
done
echo "$planted planted includes, $failures faults"
[[ $failures -eq 0 ]]
