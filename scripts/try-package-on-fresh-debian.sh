#!/usr/bin/env bash
# Tries the Debian package on a fresh Debian before a release: builds it, makes
# a minimal bookworm with debootstrap (from the mirror this machine's apt uses)
# in a temporary folder, and in it installs the package with apt, finds Frosto
# in a desktop menu with its icon, plays it under Xvfb until it shows the
# opening picture as the game draws it, ends it from "Avsluta", purges the
# package and checks that nothing of it stays. Takes the system, its mounts and
# its processes down again, also when a step fails. Needs root and a few
# minutes; keeps the game's window as SCREENSHOT (default
# build/fresh-debian/screenshot.png).
# Usage: scripts/try-package-on-fresh-debian.sh [SCREENSHOT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/fresh-debian
screenshot=$(realpath -m "${1:-$build/screenshot.png}")
readonly Suite=bookworm
readonly Entry=/usr/share/applications/example.vimmla.frosto.desktop
readonly Menu=/etc/xdg/menus/lxde-applications.menu
readonly IconCache=/usr/share/icons/hicolor/icon-theme.cache

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || fail "debootstrap, mount and chroot need root"

root=$(mktemp -d "${TMPDIR:-/tmp}/frosto-fresh-debian.XXXXXX")
chmod 755 "$root" # the root folder of a system, which its users pass through
mounts_in_root() { awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/self/mounts; }
cleanup() {
  set +e
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -9 "${process#/proc/}" 2>/dev/null
  done
  sleep 0.5
  mounts_in_root | sort -r | while read -r mount; do umount "$mount" || umount -l "$mount"; done
  # Never remove a folder that still has a mount of the machine's own in it.
  if [ -n "$(mounts_in_root)" ]; then
    echo "left $root behind: still mounted there: $(mounts_in_root)" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Runs "$@" in the fresh system as root, or as its player.
in_system() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
as_player() { chroot "$root" /usr/sbin/runuser -u player -- /usr/bin/env -i PATH=/usr/bin:/bin \
  HOME=/home/player LANG=C.UTF-8 "$@"; }
installs() { in_system apt-get install -y -q --no-install-recommends "$@" >"$root/tmp/apt.log" 2>&1 ||
  fail "apt-get install $*: $(tail -n 20 "$root/tmp/apt.log")"; }

step "the package and the game's own opening picture"
"$here/scripts/install-packages.sh" debootstrap
package=$("$here/scripts/build-package.sh" | tail -n 1)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFROSTO_TESTS=ON -DFROSTO_SERVICE=OFF >/dev/null
cmake --build "$build" -j 2 --target frosto_opening_frame >/dev/null
echo "$package"

# The Debian suites this machine installs from: the only mirror it reaches.
# shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
sources=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  awk -v suite="$Suite" '$3 == "main" && ($2 == suite || index($2, suite "-") == 1) { print "deb " $1 " " $2 " main" }' |
  sort -u)
mirror=$(awk -v suite="$Suite" '$3 == suite { print $2 }' <<<"$sources")
[ -n "$mirror" ] || fail "this machine's apt has no $Suite main to make the system from"

step "a minimal $Suite from $mirror in $root"
debootstrap --variant=minbase "$Suite" "$root" "$mirror" >"$root/debootstrap-output.log" 2>&1 ||
  fail "debootstrap: $(tail -n 20 "$root/debootstrap-output.log")"
rm "$root/debootstrap-output.log"
echo "$sources" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A system that only passes through starts no services from its packages.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666
mount -t tmpfs tmpfs "$root/dev/shm"
in_system useradd --create-home player
in_system apt-get update -q >/dev/null

step "a desktop's part of the menu: entry and icon caches, the icon theme, a menu and a reader of it"
installs desktop-file-utils hicolor-icon-theme gtk-update-icon-cache lxmenu-data python3-xdg

step "apt install ./$(basename "$package")"
cp "$package" "$root/tmp/"
in_system sh -c "cd /tmp && apt install -y ./$(basename "$package")" >"$root/tmp/install.log" 2>&1 ||
  fail "the package does not install: $(cat "$root/tmp/install.log")"
echo "it brought: $(sed -n '/NEW packages/,/^[^ ]/s/^  //p' "$root/tmp/install.log" | tr '\n' ' ')" | fold -s -w 110
for trigger in desktop-file-utils hicolor-icon-theme; do
  grep -q "^Processing triggers for $trigger " "$root/tmp/install.log" || fail "the $trigger trigger did not run"
done
unresolved=$(in_system ldd /usr/games/frosto | grep 'not found' || true)
[ -z "$unresolved" ] || fail "the installed game lacks libraries: $unresolved"

step "Frosto in the menu"
in_system desktop-file-validate "$Entry" || fail "the menu entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$root$Entry")
found=$(as_player sh -lc "command -v $exec_line") || fail "a player's shell does not find $exec_line"
[ "$found" = /usr/games/frosto ] || fail "$exec_line is $found for a player"
cp "$here/scripts/find-in-menu.py" "$root/tmp/"
# A login shell, for the PATH a desktop session has: the menu shows only what its TryExec finds.
shown=$(as_player sh -lc "python3 /tmp/find-in-menu.py $Menu Frosto") || fail "the menu has no Frosto"
echo "menu: $shown"
[ "$shown" = "Games frosto /usr/share/icons/hicolor/48x48/apps/frosto.png" ] || fail "the menu shows $shown"
grep -q -a frosto "$root$IconCache" || fail "the icon cache does not know the icon"

step "the game the entry starts, under Xvfb in the system"
installs xvfb xdotool imagemagick
mkdir "$root/tmp/check"
cp "$here"/tests/e2e/{session.sh,opens_and_quits.sh,lsan.supp} "$root/tmp/check/"
"$build/tests/e2e/frosto_opening_frame" "$root/tmp/check/reference.png" ||
  fail "the game's own opening picture could not be made"
chmod -R a+rwX "$root/tmp/check"
as_player bash /tmp/check/opens_and_quits.sh "$found" /tmp/check/reference.png /tmp/check/screenshot.png ||
  fail "the installed game did not open as drawn and end with 0 from Avsluta"
mkdir -p "$(dirname "$screenshot")"
cp "$root/tmp/check/screenshot.png" "$screenshot"
echo "it showed the opening picture and ended with 0; its window: $screenshot"

step "apt purge frosto"
in_system dpkg-query -L frosto >"$root/tmp/files.txt"
in_system apt purge -y frosto >"$root/tmp/purge.log" 2>&1 || fail "apt purge: $(cat "$root/tmp/purge.log")"
# shellcheck disable=SC2016 # dpkg's own ${Field}
status=$(in_system dpkg-query -W -f '${Status}' frosto 2>/dev/null || true)
[ -z "$status" ] || [[ $status == *not-installed ]] || fail "dpkg still has frosto: $status"
# What stays of the package's paths must be another package's (shared folders).
stayed=$(while read -r path; do
  [ -e "$root$path" ] || continue
  in_system dpkg-query -S "$path" >/dev/null 2>&1 || echo "$path"
done <"$root/tmp/files.txt")
[ -z "$stayed" ] || fail "the purge left: $stayed"
named=$(find "$root" -mindepth 1 -xdev \( -path "$root/tmp" -o -path "$root/home" \) -prune -o \
  \( -iname '*frosto*' -o -iname '*vimmla*' \) -print)
[ -z "$named" ] || fail "the purge left: $named"
grep -q -a frosto "$root$IconCache" && fail "the icon cache still has the icon"
players=$(find "$root/home/player" -iname '*frosto*')
echo "nothing of the package stays$([ -z "$players" ] || echo "; the player's own files stay, as Debian keeps them: ${players//$root/}")"
