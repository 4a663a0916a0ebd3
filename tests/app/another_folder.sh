#!/usr/bin/env bash
# The game started from a folder that holds no assets looks exactly as it does from the project
# root: it finds its art, sounds and fonts from where the program lies.
set -u
bin=$(realpath "$1")
root=$(pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "another_folder: $*" >&2; exit 1; }
shot() {  # folder, picture
  (cd "$1" && XDG_DATA_HOME="$tmp/data-$(basename "$2")" HOME="$tmp" \
     "$bin" --headless --fast --frames 40 --screenshot "$2" >/dev/null 2>"$2.err") || fail "run in $1 failed: $(cat "$2.err")"
}
mkdir -p "$tmp/elsewhere"
shot "$root" "$tmp/root.png"
shot "$tmp/elsewhere" "$tmp/elsewhere.png"
grep -q "missing" "$tmp/elsewhere.png.err" && fail "assets missing: $(cat "$tmp/elsewhere.png.err")"
cmp -s "$tmp/root.png" "$tmp/elsewhere.png" || fail "the pictures differ"
echo "another_folder: ok"
