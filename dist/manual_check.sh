#!/usr/bin/env bash
# The manual pages as an installation holds them, read against the programs they describe: installed
# alone (their component) into a prefix other than the configured one, each page names the files of that
# prefix, lists every option its program's --help lists and none it does not, and the client's page names
# the two settings a client needs for servers of one's own.
#   manual_check.sh <build> <orbhold> <orbhold-headless>
set -uo pipefail
build="$1"
client="$2"
headless="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fault() {
    echo "manual_check: $*" >&2
    failed=1
}

prefix="$work/prefix"
if ! cmake --install "$build" --component manual --prefix "$prefix" > "$work/install.txt" 2>&1; then
    cat "$work/install.txt" >&2
    echo "manual_check: the manual pages did not install" >&2
    exit 1
fi
pages="$prefix/share/man/man6"

# The option names of a text: --name words, once each.
options_of() { # file (a page's "\-" is a "-")
    sed 's/\\-/-/g' "$1" | grep -o -E -- '--[a-z][a-z-]*' | sort -u
}
# The options a page lists: the --names of the tags of its OPTIONS section's entries (the line after .TP).
page_options() { # page
    awk '/^\.SH / { on = ($2 == "OPTIONS") } on && tag { print } { tag = on && /^\.TP/ }' "$1" > "$work/heads.txt"
    options_of "$work/heads.txt"
}

for pair in "orbhold:$client" "orbhold-headless:$headless"; do
    name="${pair%%:*}"
    program="${pair#*:}"
    page="$pages/$name.6"
    [ -f "$page" ] || { fault "no $name.6 in $pages"; continue; }
    if ! QT_QPA_PLATFORM=offscreen timeout 20 "$program" --help > "$work/help.txt" 2>&1 < /dev/null; then
        fault "$name --help failed: $(head -3 "$work/help.txt")"
        continue
    fi
    options_of "$work/help.txt" > "$work/taken.txt"
    page_options "$page" > "$work/listed.txt"
    [ -s "$work/taken.txt" ] || fault "$name --help lists no option"
    missing=$(comm -23 "$work/taken.txt" "$work/listed.txt" | tr '\n' ' ')
    extra=$(comm -13 "$work/taken.txt" "$work/listed.txt" | tr '\n' ' ')
    [ -z "$missing" ] || fault "$name.6 does not list $missing(of $(wc -l < "$work/taken.txt") options)"
    [ -z "$extra" ] || fault "$name.6 lists $extra which $name does not take"
    # The installation's own folders, not those of the prefix the build was configured with.
    if grep -q '@[A-Z_]*@' "$page"; then
        fault "$name.6 keeps a placeholder: $(grep -o '@[A-Z_]*@' "$page" | head -1)"
    fi
done

client_page="$pages/orbhold.6"
if [ -f "$client_page" ]; then
    grep -q -F "$prefix/share/orbhold" "$client_page" ||
        fault "orbhold.6 does not name the installation's shared home $prefix/share/orbhold: $(grep -n 'share/orbhold' "$client_page")"
    for setting in '\[Servers\].*ConfigSite' '\[Transport\].*TlsCaFile'; do
        tr '\n' ' ' < "$client_page" | grep -q -E "$setting" || fault "orbhold.6 says nothing of $setting"
    done
fi
[ "$failed" = 0 ] && echo "manual_check: the pages list every option and name the installation's files"
exit "$failed"
