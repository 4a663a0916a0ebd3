#!/usr/bin/env bash
# The smoke run as a player's machine would start it, at full speed: its lines, its exit code,
# and nothing written into the data folder.
set -u
bin=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(XDG_DATA_HOME="$home/data" HOME="$home" "$bin" --headless --fast smoke)
code=$?
echo "$out"
fail() { echo "smoke: $*" >&2; exit 1; }
[ "$code" = 0 ] || fail "exit code $code"
for map in earth_01 earth_02 earth_03 earth_04 earth_05 earth_06; do
  grep -Eq "^SMOKE ok $map pilots=[0-9]+ enemies=[1-9][0-9]*$" <<<"$out" || fail "no line for $map"
done
grep -Eq '^SMOKE ok training pilots=[0-9]+ lesson=-?[0-9]+$' <<<"$out" || fail "no training line"
grep -Eq '^SMOKE ok daily earth_0[1-6] mods=\["[a-z_]+"\]$' <<<"$out" || fail "no daily line"
[ "$(tail -n 1 <<<"$out")" = "SMOKE done" ] || fail "does not end with SMOKE done"
[ -z "$(find "$home" -type f)" ] || fail "wrote $(find "$home" -type f)"
echo "smoke: ok"
