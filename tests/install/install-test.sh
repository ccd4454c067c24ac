#!/usr/bin/env bash
# The installed game stands on its own: installed into a prefix that is then
# moved, it plays from a folder outside the source and build trees, finds its
# assets beside itself and never reaches back into the build tree. The menu
# entry, the metainfo and the icons it installs are checked as well.
#   install-test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix="$work/moved"
game="$prefix/games/rotorfall"
# The font under its real extension; the game's name for it leads there.
font="$prefix/share/rotorfall/assets/fonts/Marker Felt"
[[ -f "$font.otf" && -L "$font.ttf" ]] || fail "the label font is not Marker Felt.otf with Marker Felt.ttf linked to it"
[[ "$(head -c 4 "$font.otf")" == "OTTO" ]] || fail "Marker Felt.otf is no OpenType (CFF) font"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset ROTORFALL_ASSETS

[[ "$("$game" --version)" == "rotorfall $version" ]] || fail "--version does not print 'rotorfall $version'"
"$game" --help 2>help.txt || fail "--help exits $?"
grep -q "usage: rotorfall" help.txt || fail "--help prints no usage"
grep -q "Space  fire" help.txt && grep -q "Leave battle" help.txt || fail "--help does not list the keys"

# The autopilot plays a few thousand frames on the installed assets.
status=0
"$game" --headless --bot --seed 5 --frames 3000 --save "$work/store.txt" >log.txt 2>err.txt || status=$?
[[ $status -eq 0 ]] || { cat err.txt >&2; fail "the installed game exits $status"; }
if grep -q "missing asset" err.txt; then cat err.txt >&2; fail "the installed game misses assets"; fi
grep -q "btn_resume_en.png" log.txt || fail "the installed game did not build the title screen"
head -n 1 "$work/store.txt" | grep -q "^rotorfall-store " || fail "the installed game saved nothing"

# Without its own assets it must not quietly fall back to the build tree's.
rm -rf "$prefix/share/rotorfall/assets"
status=0
"$game" --headless --frames 5 --save "$work/store2.txt" >log2.txt 2>err2.txt || status=$?
if [[ $status -eq 0 ]] && ! grep -q "missing asset" err2.txt; then
  fail "with its assets removed the installed game still found some (the build tree's?)"
fi

# The menu entry, the software centres' description and the icons.
desktop-file-validate "$prefix/share/applications/rotorfall.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/io.github.rotorfall.Rotorfall.metainfo.xml" \
  || fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/io.github.rotorfall.Rotorfall.metainfo.xml" \
  || fail "the metainfo's release is not $version"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for size in 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/rotorfall.png"
  [[ -f "$icon" ]] || fail "no $size px icon"
  [[ "$(png_size "$icon")" == "${size}x${size}" ]] || fail "the $size px icon is $(png_size "$icon")"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/rotorfall.svg" || fail "no scalable icon"
[[ -s "$prefix/share/doc/rotorfall/copyright" ]] || fail "no copyright file"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$prefix/share/doc/rotorfall/copyright" || fail "the copyright file is not machine-readable"
grep -q "<project_license>MIT</project_license>" "$prefix/share/metainfo/io.github.rotorfall.Rotorfall.metainfo.xml" \
  || fail "the metainfo's licence is not MIT"
[[ -s "$prefix/share/man/man6/rotorfall.6.gz" ]] || fail "no manual page"
gzip -t "$prefix/share/man/man6/rotorfall.6.gz" || fail "the manual page is no gzip file"
[[ -s "$prefix/share/doc/rotorfall/changelog.gz" ]] || fail "no changelog"
echo "install-test: ok"
