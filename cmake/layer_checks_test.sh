#!/usr/bin/env bash
# The layer checks fail on planted faults and pass on the same small trees without them:
#   layer_checks_test.sh SOURCE_DIR
# the includes (cmake/check_includes.sh), the calls between libraries (kestrane/check_layers.sh) and the
# configuration's rule on a product library's DEPS (orb_check_products in cmake/Orbhold.cmake).
set -euo pipefail
src=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect NAME STATUS OUTPUT-FILE [PATTERN...]: the run ended with STATUS and its output has each pattern.
expect() {
    local name=$1 want=$2 got=$3 out=$4
    shift 4
    [[ $got == "$want" ]] || fail "$name: exit status $got, expected $want"
    local pattern
    for pattern in "$@"; do
        grep -qE -- "$pattern" "$out" || fail "$name: no line matches '$pattern'"
    done
    if [[ $want == 0 && -s $out ]]; then
        fail "$name: said something on a clean tree"
    fi
    if [[ $failures -gt 0 ]]; then
        sed 's/^/    /' "$out"
    fi
}

# put FILE LINE...: writes the lines into the file under the tree.
put() {
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

# --- includes --------------------------------------------------------------------------------------------
# Layers: low < mid < high, and kit holds the tools. Each planted fault is one include line; the clean tree has the same files with
# the faulty lines left out.
includes_tree() {
    local root=$1 faulty=$2
    put "$root/low/base.h" '#pragma once' '#include <vector>'
    put "$root/low/base.cpp" '#include "low/base.h"'
    put "$root/mid/chain.h" '#pragma once' '#include "low/base.h"'
    put "$root/high/top.h" '#pragma once' '#include "mid/chain.h"'
    put "$root/low/base_testing.h" '#pragma once' '#include "high/top.h"'
    put "$root/low/only_tests.h" '#pragma once' '#include "high/top.h"'
    put "$root/low/base_test.cpp" '#include "high/top.h"' '#include "low/only_tests.h"' '#include <gtest/gtest.h>'
    put "$root/harness/fixture.h" '#pragma once' '#include "low/base.h"'
    put "$root/harness/fixture.cpp" '#include "harness/fixture.h"'
    put "$root/mid/shots/shot.cpp" '#include "mid/shots/session.h"'
    put "$root/mid/shots/session.h" '#pragma once'
    put "$root/mid/user.cpp" '#include "mid/user.h"' '#include "mid/chain.h"'
    put "$root/high/main.cpp" '#include "high/top.h"' '#include "low/base.h"'
    # The tools' folder (kit): a testing library and a tool. The product's tests may use both.
    put "$root/kit/golden/book.h" '#pragma once' '#include "low/base.h"'
    put "$root/kit/golden/book.cpp" '#include "kit/golden/book.h"'
    put "$root/kit/maker/make.cpp" '#include "kit/golden/book.h"' '#include "harness/fixture.h"'
    printf '%s\n' '#include "kit/golden/book.h"' >>"$root/low/base_test.cpp"
    printf '%s\n' '#include "harness/fixture.h"' >>"$root/low/base_testing.h"
    printf '%s\n' '#include "kit/golden/book.h"' >>"$root/harness/fixture.cpp"
    put "$root/mid/testdata/probe.cpp" '#include "kit/golden/book.h"' '#include "harness/fixture.h"' \
        '#include "low/base_testing.h"' '#include <gtest/gtest.h>'
    put "$root/mid/helper.h" '#pragma once' '#include "low/base.h"'
    if [[ $faulty == 1 ]]; then
        # Outside the product's code, in the product's folders: a tool program that includes a tool, a
        # header only tests use that includes a testing library, an unused header that includes GoogleTest.
        printf '%s\n' '#include "kit/golden/book.h"' >>"$root/mid/shots/shot.cpp"
        printf '%s\n' '#include "harness/fixture.h"' >>"$root/low/only_tests.h"
        printf '%s\n' '#include <gmock/gmock.h>' >>"$root/mid/helper.h"
        # A test header of the product's folders that includes a tool: every test including it would get
        # the tool, at whatever layer (a test file includes the tool's testing library itself).
        printf '%s\n' '#include "kit/golden/book.h"' >>"$root/low/base_testing.h"
        # upward, reached through a header; upward directly; test code three ways; a tool's header.
        put "$root/mid/user.h" '#pragma once' '#include "low/wide.h"' '#include "harness/fixture.h"'
        put "$root/low/wide.h" '#pragma once' '#include "mid/chain.h"'
        printf '%s\n' '#include "low/base_testing.h"' '#include <gtest/gtest.h>' '#include "high/top.h"' \
            >>"$root/low/base.cpp"
        printf '%s\n' '#include "mid/shots/session.h"' >>"$root/high/main.cpp"
    else
        put "$root/mid/user.h" '#pragma once'
    fi
    put "$root/manifest" "product low/base.cpp" "product mid/user.cpp" "product high/main.cpp" \
        "testing harness/fixture.cpp" "tool mid/shots/shot.cpp" "testing kit/golden/book.cpp" \
        "tool kit/maker/make.cpp" "tool mid/testdata/probe.cpp"
}
layer_faults=(
    '^low/wide\.h:2: includes mid/chain\.h, a header of a higher layer \(mid\)$'
    '^mid/user\.h:3: includes test code: harness/fixture\.h$'
    '^low/base\.cpp:2: includes test code: low/base_testing\.h$'
    '^low/base\.cpp:3: includes test code \(#include <gtest/gtest\.h>\)$'
    '^low/base\.cpp:4: includes high/top\.h, a header of a higher layer \(high\)$'
    '^high/main\.cpp:3: includes test code: mid/shots/session\.h$')
tool_faults=(
    '^mid/shots/shot\.cpp:2: includes a tool: kit/golden/book\.h$'
    '^low/only_tests\.h:3: includes test code: harness/fixture\.h$'
    '^mid/helper\.h:3: includes test code \(#include <gmock/gmock\.h>\)$'
    '^low/base_testing\.h:4: a test header includes a tool: kit/golden/book\.h$')

for faulty in 1 0; do
    root=$tmp/includes$faulty
    includes_tree "$root" $faulty
    status=0
    "$src/cmake/check_includes.sh" "$root" "$root/manifest" low mid high >"$tmp/out" 2>&1 || status=$?
    if [[ $faulty == 1 ]]; then
        expect "includes" 1 $status "$tmp/out" "${layer_faults[@]}"
        [[ $(wc -l <"$tmp/out") -eq 6 ]] || fail "includes: not exactly the six planted faults (tests and unused headers are no product)"
    else
        expect "includes, clean" 0 $status "$tmp/out"
    fi
    # With the tools' folder named, every file of the product's folders but their tests is read as well.
    status=0
    "$src/cmake/check_includes.sh" --tools kit "$root" "$root/manifest" low mid high kit >"$tmp/out" 2>&1 || status=$?
    if [[ $faulty == 1 ]]; then
        expect "includes with tools" 1 $status "$tmp/out" "${layer_faults[@]}" "${tool_faults[@]}"
        [[ $(wc -l <"$tmp/out") -eq 10 ]] || fail "includes with tools: not exactly the ten planted faults (test files may use tools)"
    else
        expect "includes with tools, clean" 0 $status "$tmp/out"
    fi
done
# A layer list that holds none of the product's files is a mistake of the caller, not a pass.
status=0
"$src/cmake/check_includes.sh" "$tmp/includes0" "$tmp/includes0/manifest" elsewhere >"$tmp/out" 2>&1 || status=$?
expect "includes, no product in the layers" 2 $status "$tmp/out" 'no product source file'

# --- calls between libraries -----------------------------------------------------------------------------
cxx=${CXX:-c++}
links_libs() {
    local dir=$1 faulty=$2
    mkdir -p "$dir"
    put "$dir/low.cpp" 'struct IUpper { virtual ~IUpper() = default; virtual int Up() = 0; };' \
        'int Through(IUpper& u) { return u.Up(); }'
    if [[ $faulty == 1 ]]; then
        printf '%s\n' 'int UpperOnly();' 'int Direct() { return UpperOnly(); }' >>"$dir/low.cpp"
    fi
    put "$dir/high.cpp" 'int UpperOnly() { return 7; }'
    "$cxx" -c -o "$dir/low.o" "$dir/low.cpp"
    "$cxx" -c -o "$dir/high.o" "$dir/high.cpp"
    ar qc "$dir/liblow.a" "$dir/low.o"
    ar qc "$dir/libhigh.a" "$dir/high.o"
}
for faulty in 1 0; do
    dir=$tmp/links$faulty
    links_libs "$dir" $faulty
    status=0
    "$src/kestrane/check_layers.sh" "$dir/liblow.a" "$dir/libhigh.a" >"$tmp/out" 2>&1 || status=$?
    if [[ $faulty == 1 ]]; then
        expect "calls" 1 $status "$tmp/out" '^liblow\.a calls into libhigh\.a:$' 'UpperOnly\(\)'
    else
        expect "calls, clean" 0 $status "$tmp/out"
    fi
done
# The same check run with the includes: a fault in either fails it.
status=0
"$src/kestrane/check_layers.sh" --includes "$tmp/includes1" "$tmp/includes1/manifest" low mid high -- \
    "$tmp/links0/liblow.a" "$tmp/links0/libhigh.a" >"$tmp/out" 2>&1 || status=$?
expect "calls with includes" 1 $status "$tmp/out" 'a header of a higher layer'
status=0
"$src/kestrane/check_layers.sh" --includes "$tmp/includes0" "$tmp/includes0/manifest" low mid high -- \
    "$tmp/links0/liblow.a" "$tmp/links0/libhigh.a" >"$tmp/out" 2>&1 || status=$?
expect "calls with includes, clean" 0 $status "$tmp/out"

# --- the configuration's rule on DEPS ---------------------------------------------------------------------
# A project of the same build functions: top folders low < high, tools on top.
deps_project() {
    local root=$1 faulty=$2
    put "$root/CMakeLists.txt" 'cmake_minimum_required(VERSION 3.25)' 'project(fixture LANGUAGES NONE)' \
        "include(\"$src/cmake/Orbhold.cmake\")" 'set(ORB_LAYERS low high tools)' \
        'file(GLOB lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/*/CMakeLists.txt")' \
        'foreach(list ${lists})' '    get_filename_component(dir "${list}" DIRECTORY)' \
        '    add_subdirectory(${dir})' 'endforeach()' 'orb_check_products()'
    put "$root/low/base/CMakeLists.txt" 'orb_library()'
    put "$root/low/harness/CMakeLists.txt" 'orb_library(KIND testing DEPS low_base high_app)'
    put "$root/low/testing/CMakeLists.txt" 'orb_library(DEPS low_base)'
    put "$root/tools/maker/CMakeLists.txt" 'orb_library(DEPS low_testing low_base)'
    if [[ $faulty == 1 ]]; then
        put "$root/low/user/CMakeLists.txt" 'orb_library(DEPS low_base low_testing high_app tools_maker)'
        put "$root/high/app/CMakeLists.txt" 'orb_library(DEPS low_base low_harness)'
    else
        put "$root/low/user/CMakeLists.txt" 'orb_library(DEPS low_base TEST_DEPS low_testing low_harness high_app)'
        put "$root/high/app/CMakeLists.txt" 'orb_library(DEPS low_base low_user)'
    fi
}
for faulty in 1 0; do
    root=$tmp/deps$faulty
    deps_project "$root" $faulty
    status=0
    cmake -S "$root" -B "$root/build" >"$tmp/log" 2>&1 || status=$?
    if [[ $faulty == 1 ]]; then
        grep -v '^--' "$tmp/log" >"$tmp/out" || true
        expect "deps" 1 $status "$tmp/out" \
            'low_user \(low/user\) is product but lists low_testing among its DEPS, a testing library' \
            'low_user \(low/user\) lists high_app \(high/app\) among its DEPS, a library of a higher layer' \
            'low_user \(low/user\) is product but lists tools_maker among its DEPS, a tool' \
            'high_app \(high/app\) is product but lists low_harness among its DEPS, a testing library'
        [[ $(grep -c ' among its DEPS' "$tmp/out") -eq 4 ]] || fail "deps: not exactly the four planted faults (testing libraries and tools may list anything)"
    else
        expect "deps, clean" 0 $status /dev/null
        [[ -e $root/build/orb_generated/orb_sources.txt ]] || fail "deps, clean: no sources manifest written"
    fi
done

if [[ $failures -gt 0 ]]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "every check failed on its planted faults and passed without them"
