#!/usr/bin/env bash
# The install as a user gets it: `install-program` into a fresh prefix lays out the program's
# folder, the bin link, the menu entry, the icon, the man page and the AppStream data; the
# installed program, started from the menu entry's command, maps its window and on closing
# writes set.ini into $XDG_CONFIG_HOME/tavrin, nothing into the prefix; an earlier install's
# set.ini beside the executable is kept by a second install and starts the user's file in
# ~/.config as its copy; uninstalling leaves only set.ini, and the users' files as they were.
set -euo pipefail

exe=$1
build=$(dirname "$exe")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
require_tools openbox xdotool xprop

# A space and a dollar in the prefix: the menu entry's command must quote them.
prefix="$work/a pre\$fix"
lib="$prefix/lib/tavrin"
entry="$prefix/share/applications/org.example.Tavrin.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/tavrin.svg"

bash "$source_dir/scripts/install-program" install "$build" "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "install failed"; }

# --- The layout.
[ -x "$lib/tavrin" ] && ! [ -L "$lib/tavrin" ] || fail "no executable file $lib/tavrin"
for cue in start warn end; do [ -s "$lib/wave/$cue.wav" ] || fail "no wave/$cue.wav"; done
diff -r "$build/wave" "$lib/wave" >/dev/null || fail "the installed wave folder is not the built one"
[ -L "$prefix/bin/tavrin" ] || fail "bin/tavrin is not a link"
[ "$(readlink -f "$prefix/bin/tavrin")" = "$(readlink -f "$lib/tavrin")" ] || fail "bin/tavrin does not lead to lib/tavrin/tavrin"
# The built program and its sound module, without the build's debugging data.
[ -f "$lib/tavrin-sound.so" ] || fail "no sound module beside the program"
for f in "$lib/tavrin" "$lib/tavrin-sound.so"; do
  sections=$(readelf -S -W "$f") || fail "$f is not an ELF file"
  grep -qE '\.debug_info|\.symtab' <<<"$sections" && fail "$f is not stripped"
done
[ "$(stat -c %s "$lib/tavrin")" -lt "$(stat -c %s "$exe")" ] || fail "the installed program is not smaller than the built one"
readelf -d "$lib/tavrin" | grep -qE 'libpulse|libsndfile|Multimedia' && fail "the program links the audio stack itself"
readelf -d "$lib/tavrin-sound.so" | grep -q 'libpulse' || fail "the sound module does not link libpulse"
[ -e "$lib/set.ini" ] && fail "set.ini exists before the first run"
[ -f "$lib/settings-per-user" ] || fail "no marker keeping the settings per user"
[ -s "$prefix/share/man/man1/tavrin.1" ] || fail "no man page"
[ -s "$prefix/share/metainfo/org.example.Tavrin.metainfo.xml" ] || fail "no AppStream data"

[ -f "$entry" ] || fail "no desktop entry"
for key in Type Name 'Name\[zh_CN\]' Comment 'Comment\[zh_CN\]' Categories Icon Exec; do
  grep -q "^$key=." "$entry" || fail "the desktop entry has no $key"
done
grep -q '^Icon=tavrin$' "$entry" || fail "the entry's icon is not 'tavrin'"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi
[ -s "$icon" ] || fail "no icon"
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' "$icon" ||
  fail "the icon is not an SVG document"

# The command a menu runs: the Exec value with the entry's escapes undone (no field codes).
exec_cmd=$(python3 - "$entry" <<'PY'
import re, sys
value = next(l.split('=', 1)[1].rstrip('\n') for l in open(sys.argv[1], encoding='utf-8') if l.startswith('Exec='))
value = value.replace('\\\\', '\\')                    # the string escape comes off first
m = re.match(r'"((?:[^"\\]|\\["`$\\])*)"', value)   # then the quoting, here a single quoted argument
print(re.sub(r'\\(["`$\\])', r'\1', m.group(1)) if m else value.split(' ')[0])
PY
)
[ "$exec_cmd" = "$prefix/bin/tavrin" ] || fail "the entry runs '$exec_cmd', not the bin link"

# --- A display of our own and a window manager.
start_display
start_wm

run_and_close() {
  start_program "$exec_cmd"
  local pid=$prog_pid
  if [ -n "${1:-}" ]; then "$1" || fail "$1"; fi
  # The window manager's close keystroke.
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    xdotool key alt+F4
    for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null || break
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end on Alt+F4"
  wait "$pid" || fail "the program ended with status $?"
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
run_and_close
users="$XDG_CONFIG_HOME/tavrin/set.ini"
[ -f "$users" ] || fail "closing wrote no set.ini into \$XDG_CONFIG_HOME/tavrin"
grep -qa $'^labelfontname=' "$users" || fail "set.ini lacks labelfontname"
stray=$(find "$prefix" "$work" -name set.ini ! -path "$users")
[ -z "$stray" ] || fail "set.ini written elsewhere too: $stray"

# --- An earlier install's set.ini beside the executable: a second install keeps it, and a user
# without a file of their own (here in ~/.config) starts with its exact copy.
printf '[set]\r\ntime=7\r\nformwidth=500\r\n' >"$lib/set.ini"
cp "$lib/set.ini" "$work/set.ini.before"
bash "$source_dir/scripts/install-program" install "$build" "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the second install failed"; }
cmp -s "$lib/set.ini" "$work/set.ini.before" || fail "a second install changed set.ini"
cp "$users" "$work/users.before"
unset XDG_CONFIG_HOME
home_users="$HOME/.config/tavrin/set.ini"
copied_first() { cmp "$lib/set.ini" "$home_users"; }
run_and_close copied_first
grep -qa $'^time=7\r$' "$home_users" || fail "the user's copy lost the earlier time"
cmp -s "$lib/set.ini" "$work/set.ini.before" || fail "the run changed the set.ini beside the executable"

# --- Uninstalling leaves only set.ini.
bash "$source_dir/scripts/install-program" uninstall "$prefix" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "uninstall failed"; }
left=$(cd "$prefix" && find . ! -type d | sort | tr '\n' ' ')
[ "$left" = "./lib/tavrin/set.ini " ] || fail "uninstall left: $left"
cmp -s "$lib/set.ini" "$work/set.ini.before" || fail "uninstall changed set.ini"
cmp -s "$users" "$work/users.before" || fail "uninstall changed a user's set.ini"
[ -f "$home_users" ] || fail "uninstall removed a user's set.ini"

echo "PASS"
