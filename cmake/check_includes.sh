#!/usr/bin/env bash
# Checks the #include lines of the product's code against its layers:
#   check_includes.sh [--tools FOLDER] ROOT MANIFEST LAYER...
# ROOT is the source tree; "a/b.h" is looked up under it, then beside the including file. MANIFEST has one
# line per source file of a library or program, "<kind> <path under ROOT>" (kind product, testing or
# tool). Each LAYER is a comma-separated list of folders under ROOT, lowest layer first.
#
# The product's code is every product source file inside a layer and every header it reaches through the
# layers. None of it may include a header of a higher layer, nor test code: a header named *_testing.h,
# GoogleTest, or anything in a folder of testing or tool sources (a folder holding product sources too
# stays product). Headers outside the layers are neither checked nor followed.
#
# With --tools, FOLDER (one of the layers' folders) holds the build's and the tests' tools, and every other
# folder of the layers holds the product and its tests only: none of its files (*.cpp, *.h) but its tests
# may include anything under FOLDER, GoogleTest or a testing library. Its tests are the *_test.cpp files,
# the *_testing.h headers, the folders of testing libraries and the testdata/ folders (the programs and
# files its tests start and read). Even of those, only the source files may include a tool: a header there
# would bring the tools into every test that includes it, at any layer (the tools' help for tests lives in
# a testing library under FOLDER, which test programs include and link themselves).
set -euo pipefail
tools=""
if [[ ${1-} == --tools ]]; then
    [[ $# -ge 2 && -n $2 && $2 != */* ]] || {
        echo "$0: --tools takes one top folder" >&2
        exit 2
    }
    tools=$2
    shift 2
fi
if [[ $# -lt 3 ]]; then
    echo "usage: $0 [--tools FOLDER] ROOT MANIFEST LAYER..." >&2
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
# Every C++ file of the product's folders, for --tools; sorted, so that faults come in one order.
files=/dev/null
if [[ -n $tools ]]; then
    files=$(mktemp)
    trap 'rm -f "$files"' EXIT
    tops=()
    for layer in "$@"; do
        IFS=',' read -r -a folders <<<"$layer"
        for folder in "${folders[@]}"; do
            [[ $folder == "$tools" || $folder == "$tools"/* || ! -d $root/$folder ]] || tops+=("$folder")
        done
    done
    if [[ ${#tops[@]} -gt 0 ]]; then
        (cd "$root" && find "${tops[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print) | sort >"$files"
    fi
fi
awk -v root="$root" -v layers="$layers" -v tools="$tools" -v files="$files" '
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
# A test of the product: *_test.cpp, *_testing.h, a file of a testing library or under testdata/.
function isTest(path) {
    return path ~ /_test\.cpp$/ || path ~ /_testing\.h$/ || path ~ /(^|\/)testdata\// || isTestingLibrary(path)
}
# Tells and counts the includes of a tool, of GoogleTest or of a testing library in the file; with toolsOnly,
# those of a tool.
function foreignIncludes(file, toolsOnly,   text, lineNo, header, found) {
    found = 0
    lineNo = 0
    while ((getline text < (root "/" file)) > 0) {
        ++lineNo
        if (!toolsOnly && text ~ /^[ \t]*#[ \t]*include[ \t]*<(gtest|gmock)\//) {
            printf "%s:%d: includes test code (%s)\n", file, lineNo, text
            ++found
            continue
        }
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/)
            continue
        header = text
        sub(/^[^"]*"/, "", header)
        sub(/".*$/, "", header)
        if (!readable(root "/" header) && readable(root "/" dirname(file) "/" header))
            header = dirname(file) "/" header
        if (index(header, tools "/") == 1) {
            printf "%s:%d: %s a tool: %s\n", file, lineNo, toolsOnly ? "a test header includes" : "includes",
                   header
            ++found
        } else if (!toolsOnly && (header ~ /_testing\.h$/ || isTestingLibrary(header))) {
            printf "%s:%d: includes test code: %s\n", file, lineNo, header
            ++found
        }
    }
    close(root "/" file)
    return found
}
function isTestingLibrary(path,   dir) {
    for (dir = dirname(path); dir != ""; dir = dirname(dir))
        if (dir in testingDir)
            return 1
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
    } else {
        testDir[dir] = 1
        if ($1 == "testing")
            testingDir[dir] = 1
    }
}
END {
    for (dir in productDir) {
        delete testDir[dir]
        delete testingDir[dir]
    }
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
    if (tools != "")
        while ((getline file < files) > 0)
            if (!(file in seen) && !isTest(file))
                faults += foreignIncludes(file, 0)
            else if (isTest(file) && file ~ /\.h$/)
                faults += foreignIncludes(file, 1)
    if (queued == 0) {
        print "no product source file lies in the layers given" > "/dev/stderr"
        exit 2
    }
    exit(faults > 0 ? 1 : 0)
}' "$manifest"
