#!/usr/bin/env bash
# The install as a user gets it: `install-program` into a fresh prefix lays out the program's
# folder, the bin link, the menu entry and the icon; the installed program, started from the
# menu entry's command, maps its window and on closing writes set.ini beside its real file;
# a second install keeps set.ini; uninstalling leaves only set.ini.
set -euo pipefail

exe=$1
build=$(dirname "$exe")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
require_tools openbox xdotool xprop

# A space and a dollar in the prefix: the menu entry's command must quote them.
prefix="$work/a pre\$fix"
lib="$prefix/lib/tavrin"
entry="$prefix/share/applications/tavrin.desktop"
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

run_and_close
[ -f "$lib/set.ini" ] || fail "closing wrote no set.ini into lib/tavrin"
grep -qa $'^labelfontname=' "$lib/set.ini" || fail "set.ini lacks labelfontname"
stray=$(find "$prefix" "$work" -name set.ini ! -path "$lib/set.ini")
[ -z "$stray" ] || fail "set.ini written elsewhere too: $stray"

# --- Installing again over it keeps the settings.
printf 'formwidth=500\r\n' >>"$lib/set.ini"
cp "$lib/set.ini" "$work/set.ini.before"
bash "$source_dir/scripts/install-program" install "$build" "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the second install failed"; }
cmp -s "$lib/set.ini" "$work/set.ini.before" || fail "a second install changed set.ini"

# --- Uninstalling leaves only set.ini.
bash "$source_dir/scripts/install-program" uninstall "$prefix" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "uninstall failed"; }
left=$(cd "$prefix" && find . ! -type d | sort | tr '\n' ' ')
[ "$left" = "./lib/tavrin/set.ini " ] || fail "uninstall left: $left"
cmp -s "$lib/set.ini" "$work/set.ini.before" || fail "uninstall changed set.ini"

echo "PASS"
