#!/usr/bin/env bash
# A program's command line as a user meets it: --help lists the options and ends with 0, --version prints
# the version, and an unknown option and each malformed one given end with exit code 2 and one line on
# standard error, without starting anything.
#   command_line_check.sh <program> <version> ["words of a malformed command line"]...
set -uo pipefail
program="$1"
version="$2"
shift 2
name=$(basename "$program")
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fault() {
    echo "$name: $*" >&2
    failed=1
}
run() { # words...: the program's exit code in $code
    code=0
    timeout 20 "$program" "$@" > "$out" 2> "$err" < /dev/null || code=$?
}
run --help
[ "$code" = 0 ] || fault "--help ended with $code"
grep -q -- '--help' "$out" || fault "--help lists no options: $(head -3 "$out")"
run --version
[ "$code" = 0 ] || fault "--version ended with $code"
grep -q -- "$version" "$out" || fault "--version does not say $version: $(cat "$out")"
refused() { # words...
    run "$@"
    local lines
    lines=$(wc -l < "$err")
    [ "$code" = 2 ] || fault "\"$*\" ended with $code, not 2"
    [ "$lines" = 1 ] || fault "\"$*\" gave $lines lines on standard error, not one: $(cat "$err")"
    [ ! -s "$out" ] || fault "\"$*\" wrote on standard output: $(head -3 "$out")"
}
refused --no-such-option
for words in "$@"; do
    # shellcheck disable=SC2086 # the words of one command line
    refused $words
done
[ "$failed" = 0 ] && echo "$name: --help, --version and the refusals hold"
exit "$failed"
