#!/usr/bin/env bash
# The real program's gadget modes under Xvfb: a drag by the digits moves the window by the
# pointer's motion with openbox and without a window manager; borderless and transparent
# leave bare digits over a coloured root window, clicks beside them go through, and the
# countdown keeps counting through every toggle.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop xsetroot import convert
copy_program
# Ten minutes, so the countdown is still running on a slow machine when the last check comes.
printf '[set]\r\ntime=600\r\n' >"$prog/set.ini"
start_display

ROOT_COLOUR=3050C0
xsetroot -solid "#$ROOT_COLOUR"
root_id=$(($(xwininfo -root | awk '/Window id:/ {print $4}'))) # as xdotool prints it, in decimal

# The frame settles after mapping before positions are read.
start_program() {
  (cd / && exec "$prog/tavrin") >"$work/tavrin.log" 2>&1 &
  prog_pid=$!
  pids+=($prog_pid)
  wait_window
  sleep 0.5
}

# The display changes within two seconds: the countdown is running.
expect_counting() {
  local before
  before=$(import -window root -crop "$(client_w)x$(client_h)+$(client_x)+$(client_y)" rgb:- 2>/dev/null | md5sum)
  for _ in $(seq 25); do
    sleep 0.1
    [ "$(import -window root -crop "$(client_w)x$(client_h)+$(client_x)+$(client_y)" rgb:- 2>/dev/null | md5sum)" != "$before" ] && return
  done
  fail "$1: the countdown stopped"
}

# Beside the digits the root shows through and the pointer finds the root window there;
# the digits are still drawn.
bare_digits() {
  local x y w h px py
  shoot
  x=$(client_x) y=$(client_y) w=$(client_w) h=$(client_h)
  for at in "$((x + 3)) $((y + 3))" "$((x + w - 4)) $((y + h / 2))" "$((x + 3)) $((y + h - 4))"; do
    read -r px py <<<"$at"
    [ "$(pixel "$px" "$py")" = "$ROOT_COLOUR" ] || { why="at $px,$py the window shows $(pixel "$px" "$py"), not the root"; return 1; }
    xdotool mousemove "$px" "$py"
    sleep 0.1
    xdotool getmouselocation | grep -q "window:$root_id\$" || { why="at $px,$py the pointer is over $(xdotool getmouselocation)"; return 1; }
  done
}
expect_bare_digits() {
  local why=""
  for _ in $(seq 10); do
    bare_digits && { digit_pixel "$1"; return; }
    sleep 0.3
  done
  fail "$1: $why"
}

# --- With openbox: a framed drag, then borderless and transparent while counting.
start_wm
start_program
xdotool windowactivate --sync "$wid"
xdotool key F1
expect_counting "after F1"
drag_by_digit 100 70 "framed, openbox"

shoot
[ "$(pixel $(($(client_x) + 3)) $(($(client_y) + 3)))" = 000000 ] || fail "the opaque window's corner is not black"

x0=$(client_x) y0=$(client_y)
menu_item $BORDERLESS
wait_for 'xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0"' "a frame is left after borderless"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "borderless window is not on top"
[ "$(client_x),$(client_y)" = "$x0,$y0" ] || fail "the digits moved from $x0,$y0 to $(client_x),$(client_y) when the frame went"
expect_counting "borderless"

menu_item $TRANSPARENT
expect_bare_digits "borderless and transparent, openbox"
expect_counting "transparent"
drag_by_digit -150 120 "bare digits, openbox"
expect_counting "after the drag"

# The frame comes back around the digits, which stay transparent and in place.
x0=$(client_x) y0=$(client_y)
menu_item $BORDERLESS
wait_for '! xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0"' "no frame came back"
[ "$(client_x),$(client_y)" = "$x0,$y0" ] || fail "the digits moved from $x0,$y0 to $(client_x),$(client_y) when the frame came back"
shoot
[ "$(pixel $((x0 + 3)) $((y0 + 3)))" = "$ROOT_COLOUR" ] || fail "the framed window is no longer transparent"
expect_counting "framed again"
stop_program

# --- Without a window manager: the same drag moves the window by itself, transparency holds.
stop_wm
start_program
drag_by_digit 100 70 "no window manager"
menu_item $BORDERLESS
menu_item $TRANSPARENT
expect_bare_digits "transparent, no window manager"
drag_by_digit 60 -40 "bare digits, no window manager"
stop_program

echo "PASS"
