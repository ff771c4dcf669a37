#!/usr/bin/env bash
# The Debian package as a player gets it: lintian finds no error in it, its menu
# entry and its AppStream metadata are valid, its icons are the sizes their
# folders say and transparent round the penguin, its manual page names every
# setting the game reads; and the game unpacked from it shows the opening
# picture as the game draws it, and ends with 0 from "Avsluta".
source "$(dirname "$0")/session.sh"
package=$1
opening_frame=$2
sources=$(cd "$(dirname "$0")/../.." && pwd)
readonly AppId=example.vimmla.frosto
readonly IconSizes="16 22 24 32 48 64 128 256"

[ -f "$package" ] || fail "no package at $package"
[[ $(basename "$package") =~ ^frosto_[0-9][0-9.]*_amd64\.deb$ ]] || fail "the package is named $(basename "$package")"

# lintian leaves a cache file in TMPDIR; in the test's folder it goes with it.
TMPDIR="$work" lintian --fail-on error --display-info "$package" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[WI]: ' "$work/lintian.log" || true  # what lintian still says, for whoever reads the log

fields=$(dpkg-deb --field "$package" Depends Recommends Section)
grep -q '^Depends: .*libfltk1\.3' <<<"$fields" ||
  fail "the dependencies do not come from the program's libraries: $fields"
# Both are opened at run time, libcurl for a registration and SDL for the sound.
for optional in curl sdl2; do
  grep -q "^Depends: .*lib$optional" <<<"$fields" && fail "lib$optional is a dependency, not a recommendation: $fields"
done
grep -q '^Recommends: .*libcurl4' <<<"$fields" && grep -q '^Recommends: .*libsdl2-2\.0-0' <<<"$fields" ||
  fail "libcurl or SDL is not recommended: $fields"
grep -q '^Section: games$' <<<"$fields" || fail "not in the games section: $fields"

root="$work/root"
dpkg-deb -x "$package" "$root"
game="$root/usr/games/frosto"
[ -x "$game" ] || fail "no /usr/games/frosto in the package"
for doc in copyright changelog.gz; do
  [ -s "$root/usr/share/doc/frosto/$doc" ] || fail "no $doc in /usr/share/doc/frosto"
done

entry="$root/usr/share/applications/$AppId.desktop"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
for line in 'Name=Frosto' 'Exec=frosto' 'Icon=frosto' 'Categories=Game;ArcadeGame;' 'StartupWMClass=Frosto'; do
  grep -qxF "$line" "$entry" || fail "the menu entry has no $line"
done
grep -q '^Comment=' "$entry" && grep -q '^Comment\[sv\]=' "$entry" || fail "the menu entry lacks a comment"
appstreamcli validate --no-net "$root/usr/share/metainfo/$AppId.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "AppStream metadata: $(cat "$work/appstream.log")"

icons="$root/usr/share/icons/hicolor"
[ "$(ls "$icons")" = "$(tr ' ' '\n' <<<"$IconSizes" | sed 's/.*/&x&/' | sort)" ] ||
  fail "icon folders: $(ls "$icons")"
for size in $IconSizes; do
  icon="$icons/${size}x${size}/apps/frosto.png"
  found=$(identify -format '%m %wx%h' "$icon" 2>&1) || fail "$icon does not decode: $found"
  [ "$found" = "PNG ${size}x${size}" ] || fail "$icon is $found"
  corner=$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a]' info:)
  [ "$corner" = "0 0" ] || fail "$icon is not transparent in its corners ($corner)"
  opaque=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
  awk -v share="$opaque" 'BEGIN { exit !(share > 0.2) }' || fail "$icon is nearly empty ($opaque opaque)"
done

manual="$root/usr/share/man/man6/frosto.6.gz"
[ -s "$manual" ] || fail "no manual page in section 6"
# Read once: a grep -q that stops early would break the pipe behind it.
manual_text=$(zcat "$manual" | sed 's/\\-/-/g')
for setting in $(grep -rhoE '"FROSTO_[A-Z_]+"' "$sources/app" "$sources/platform/desktop" | tr -d '"' | sort -u); do
  grep -qxF ".B $setting" <<<"$manual_text" || fail "the manual page does not describe $setting"
done
# Every key the game window answers, and the two options.
for key in F1 F11 Alt+Enter Alt+F4 --help --version; do
  grep -qF -- "$key" <<<"$manual_text" || fail "the manual page does not name $key"
done

"$opening_frame" "$work/reference.png" || fail "the game's own opening picture could not be made"
bash "$(dirname "$0")/opens_and_quits.sh" "$game" "$work/reference.png" || fail "the game unpacked from the package did not open as drawn and end with 0"
echo "the package is clean, and the game from it opens as drawn and ends with 0"
