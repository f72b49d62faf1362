#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the desktop's own validators
# (desktop-file-validate, appstreamcli, pedantic hints included), speak the four
# languages, and the icons have the sizes their folders claim.
#
#   desktop_files_test.sh DESKTOP_DIR ICONS_DIR APP_ID
set -uo pipefail
desktop="$1/$3.desktop" metainfo="$1/$3.metainfo.xml" icons="$2" id="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)" || fail "appstreamcli: $out"
grep -E '^[EWIP]: ' <<<"$out" && fail "appstreamcli has remarks"

for key in Name GenericName Comment Keywords; do
  for lang in da de es; do
    grep -q "^$key\[$lang\]=" "$desktop" || fail "no $key[$lang] in the desktop entry"
  done
done
grep -qx "Icon=$id" "$desktop" || fail "the entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
for lang in da de es; do
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "no $lang summary in the metainfo"
done

# A PNG's width and height are big-endian at bytes 16 to 23.
for size in 48 64 128 256; do
  png="$icons/${size}x$size/$id.png"
  dims="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" || { fail "no $png"; continue; }
  read -r a b c d e f g h <<<"$dims"
  w=$(((a << 24) | (b << 16) | (c << 8) | d)) ht=$(((e << 24) | (f << 16) | (g << 8) | h))
  [ "$w" = "$size" ] && [ "$ht" = "$size" ] || fail "$png is ${w}x$ht"
done
head -c 200 "$icons/scalable/$id.svg" | grep -q 'viewBox="0 -16.5 168 168"' || fail "the SVG icon is not square"

echo "desktop files: $failures failed"
[ "$failures" -eq 0 ]
