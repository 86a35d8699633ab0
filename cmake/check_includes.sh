#!/usr/bin/env bash
# Checks the #include lines of the product's code against its layers:
#   check_includes.sh ROOT MANIFEST LAYER...
# ROOT is the source tree; "a/b.h" is looked up under it, then beside the including file. MANIFEST has one
# line per source file of a library or program, "<kind> <path under ROOT>" (kind product, testing or
# tool). Each LAYER is a comma-separated list of folders under ROOT, lowest layer first.
#
# The product's code is every product source file inside a layer and every header it reaches through the
# layers. None of it may include a header of a higher layer, nor test code: a header named *_testing.h,
# GoogleTest, or anything in a folder of testing or tool sources (a folder holding product sources too
# stays product). Headers outside the layers are neither checked nor followed.
set -euo pipefail
if [[ $# -lt 3 ]]; then
    echo "usage: $0 ROOT MANIFEST LAYER..." >&2
    exit 2
fi
root=$1
manifest=$2
shift 2
[[ -r $manifest ]] || {
    echo "$0: cannot read $manifest" >&2
    exit 2
}
layers=$(
    IFS='|'
    echo "$*"
)
export LC_ALL=C
awk -v root="$root" -v layers="$layers" '
function dirname(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
function readable(path,   line, ok) {
    ok = (getline line < path) >= 0
    close(path)
    return ok
}
# "T" for test code, the layer number, or 0 outside the layers. The deepest named folder decides.
function place(path,   dir) {
    if (path ~ /_testing\.h$/)
        return "T"
    for (dir = dirname(path); dir != ""; dir = dirname(dir)) {
        if (dir in testDir)
            return "T"
        if (dir in layerOf)
            return layerOf[dir]
    }
    return 0
}
function folderOf(path,   dir) {
    for (dir = dirname(path); dir != ""; dir = dirname(dir))
        if (dir in layerOf || dir in testDir)
            return dir
    return ""
}
BEGIN {
    n = split(layers, group, "|")
    for (i = 1; i <= n; ++i) {
        m = split(group[i], folder, ",")
        for (j = 1; j <= m; ++j)
            layerOf[folder[j]] = i
    }
}
{
    dir = dirname($2)
    if ($1 == "product") {
        productDir[dir] = 1
        units[++unitCount] = $2
    } else
        testDir[dir] = 1
}
END {
    for (dir in productDir)
        delete testDir[dir]
    for (i = 1; i <= unitCount; ++i)
        if (place(units[i]) != "T" && place(units[i]) > 0 && !(units[i] in seen)) {
            seen[units[i]] = 1
            queue[++queued] = units[i]
        }
    faults = 0
    for (q = 1; q <= queued; ++q) {
        file = queue[q]
        here = place(file)
        lineNo = 0
        while ((getline text < (root "/" file)) > 0) {
            ++lineNo
            if (text ~ /^[ \t]*#[ \t]*include[ \t]*<(gtest|gmock)\//) {
                printf "%s:%d: includes test code (%s)\n", file, lineNo, text
                ++faults
                continue
            }
            if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/)
                continue
            header = text
            sub(/^[^"]*"/, "", header)
            sub(/".*$/, "", header)
            if (!readable(root "/" header)) {
                beside = dirname(file) == "" ? header : dirname(file) "/" header
                if (!readable(root "/" beside))
                    continue
                header = beside
            }
            there = place(header)
            if (there == "T") {
                printf "%s:%d: includes test code: %s\n", file, lineNo, header
                ++faults
            } else if (there > here) {
                printf "%s:%d: includes %s, a header of a higher layer (%s)\n", file, lineNo, header,
                       folderOf(header)
                ++faults
            } else if (there > 0 && !(header in seen)) {
                seen[header] = 1
                queue[++queued] = header
            }
        }
        close(root "/" file)
    }
    if (queued == 0) {
        print "no product source file lies in the layers given" > "/dev/stderr"
        exit 2
    }
    exit(faults > 0 ? 1 : 0)
}' "$manifest"
