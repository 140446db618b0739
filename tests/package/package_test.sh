#!/usr/bin/env bash
# The Debian package as a user gets it: built from the checkout, checked by lintian (no errors),
# its man page, menu entry and AppStream data valid; extracted into a scratch root, the program
# runs from there under Xvfb and keeps its settings in the user's folder: started by a first
# set.ini copied byte for byte from the one beside its executable, and nothing is written into
# the extracted tree.
#   package_test.sh <output folder for the package>
set -euo pipefail

out=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$source_dir/tests/smoke/x11-session.sh"
require_tools dpkg-buildpackage lintian mandoc appstreamcli desktop-file-validate xdotool

deb=$(bash "$source_dir/scripts/build-deb" "$out" | tail -n1) || fail "the package did not build"
[ -f "$deb" ] || fail "no package built: $deb"
version=$(dpkg-deb -f "$deb" Version)
project_version=$(sed -n 's/^project(Tavrin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$version" = "$project_version" ] || fail "the package is $version, the program $project_version (debian/changelog)"

# lintian refuses to run as root without this; its findings go to the log in full.
lintian --allow-root --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
grep -q '^E: ' "$out/lintian.log" && fail "lintian reports errors"

root="$work/root"
dpkg-deb -x "$deb" "$root"
lib="$root/usr/lib/tavrin"
[ "$(readlink "$root/usr/bin/tavrin")" = ../lib/tavrin/tavrin ] || fail "usr/bin/tavrin is not a link to the program folder"
for f in tavrin tavrin-sound.so settings-per-user wave/start.wav wave/warn.wav wave/end.wav; do
  [ -f "$lib/$f" ] || fail "no usr/lib/tavrin/$f"
done
id=org.example.Tavrin
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not validate"
grep -q '^Exec=tavrin$' "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not run tavrin from PATH"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/tavrin.svg" ] || fail "no icon"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream data do not validate"
zcat "$root/usr/share/man/man1/tavrin.1.gz" >"$work/tavrin.1"
mandoc -T lint -W warning "$work/tavrin.1" || fail "the man page has warnings"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the dependencies are not the libraries' scan"

# Every file of the tree with its bytes, to show the runs write nothing into it.
snapshot() { (cd "$root" && find . -printf '%y %m %p %l\n' | sort && find . -type f -exec md5sum {} + | sort -k2); }

start_display
run_and_close() {
  start_program "$root/usr/bin/tavrin"
  if [ -n "${1:-}" ]; then "$1" || fail "$1"; fi
  stop_program # SIGTERM saves as 退出 does
}

# --- A first run with XDG_CONFIG_HOME set: the settings go to its tavrin folder, made private.
snapshot >"$work/tree.before"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
run_and_close
users="$XDG_CONFIG_HOME/tavrin/set.ini"
[ -f "$users" ] || fail "no set.ini in \$XDG_CONFIG_HOME/tavrin after closing"
grep -qa '^labelfontname=' "$users" || fail "the user's set.ini lacks labelfontname"
[ "$(stat -c %a "$XDG_CONFIG_HOME/tavrin")" = 700 ] || fail "the settings folder is not private"
[ -e "$HOME/.config" ] && fail "settings went to ~/.config although XDG_CONFIG_HOME is set"
snapshot | diff "$work/tree.before" - || fail "the run wrote into the extracted tree"

# --- An administrator's set.ini beside the executable, XDG_CONFIG_HOME unset: the user's file in
# ~/.config starts as its exact copy (GB18030 text, CRLF, no final line break), then gets saved.
printf '[set]\r\ntime=7\r\noneover=3\r\nlabelfontname=\xcb\xce\xcc\xe5\r\n; \xd7\xa2\xca\xcd' >"$lib/set.ini"
snapshot >"$work/tree.before"
unset XDG_CONFIG_HOME
users="$HOME/.config/tavrin/set.ini"
copied_first() { cmp "$lib/set.ini" "$users"; }
run_and_close copied_first
grep -qa '^formwidth=' "$users" || fail "closing did not save into the copied set.ini"
grep -qa $'^time=7\r$' "$users" || fail "the copied set.ini lost its time"
snapshot | diff "$work/tree.before" - || fail "the run wrote into the extracted tree"

echo PASS
