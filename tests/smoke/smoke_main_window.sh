#!/usr/bin/env bash
# The real program under Xvfb: the window maps with its title, icon and outer size, F1 starts the
# countdown, the menu's exit writes set.ini; the size survives reopening with and without openbox.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop import
copy_program
start_display

window_shot() { import -window "$wid" rgb:- 2>/dev/null | md5sum; }

# --- First run, under openbox: title, size, always on top, F1, exit writes set.ini.
start_wm
start_program
expect_outer_size 473x149
xprop -id "$wid" _NET_WM_NAME | grep -qF '"Tavrin- V1.1"' || fail "title: $(xprop -id "$wid" _NET_WM_NAME)"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top: $(xprop -id "$wid" _NET_WM_STATE)"
# The program's own icon at its sizes (openbox puts a 48-pixel one of its own on a window without).
icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ] || fail "icons: ${icons:-none}"

loaded=$(window_shot)
sleep 1.3
[ "$(window_shot)" = "$loaded" ] || fail "the display changed before Start"
xdotool windowactivate --sync "$wid"
xdotool key F1
changed=""
for _ in $(seq 50); do
  [ "$(window_shot)" != "$loaded" ] && { changed=1; break; }
  sleep 0.1
done
[ -n "$changed" ] || fail "F1 did not start the countdown"

exit_through_menu
for key in formwidth formheight labelfontsize labelfontname labelfontcolor labelfontonecolor backcolor; do
  grep -qa "^$key=" "$prog/set.ini" || fail "set.ini lacks $key"
done
expect_ini_size 473 149
grep -qa $'^labelfontcolor=clLime\r$' "$prog/set.ini" || fail "labelfontcolor is not clLime"

# --- Reopening keeps the outer size, without a window manager and with one again.
stop_wm
start_program
expect_outer_size 473x149
exit_through_menu
expect_ini_size 473 149

start_wm
start_program
expect_outer_size 473x149
exit_through_menu
expect_ini_size 473 149

echo "PASS"
