#!/usr/bin/env bash
# See-through under the compositing window managers of the common desktops. Framed, a click
# beside the digits reaches the window below and one on a digit does not, and the title bar still
# drags the window, also along its new length when the window grows; made borderless while
# see-through (and not counting, so nothing redraws afterwards), the digits still take the mouse:
# a right click opens the menu and a drag moves the window; framed again, clicks beside the digits
# go through the new frame.
# Each window manager runs on a display of its own, in a run of this script given its name.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

if [ $# -lt 3 ]; then
  for wm in xfwm4-compositor metacity-compositor marco-compositor mutter; do
    echo "--- $wm"
    bash "$0" "$1" "$2" "$wm" || exit $?
  done
  echo "PASS"
  exit 0
fi

exe=$2
wm=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../smoke/x11-session.sh"
source "$here/../smoke/see-through-checks.sh"
source "$here/../smoke/window-actions.sh"
require_tools xdotool xwininfo xprop xsetroot import convert xev python3
copy_program
printf '[set]\r\ntime=600\r\n' >"$prog/set.ini"

start_display
xsetroot -solid '#E0E0E0'
start_wm "$wm"
# mutter paints a background of its own over the root; a desktop window of the root's colour
# covers it, as a desktop's file manager does.
if [ "$wm" = mutter ]; then
  "${PLAIN_DESKTOP:?PLAIN_DESKTOP names the plain_desktop helper the build makes}" E0E0E0 >"$work/desktop.log" 2>&1 &
  pids+=($!)
  desktop_shown() { shoot && [ "$(pixel 5 5)" = E0E0E0 ]; }
  wait_for desktop_shown "$wm: the plain desktop window did not show"
fi

# Borderless after see-through, from the menu as a user does it.
start_program
xdotool windowactivate --sync "$wid"
menu_item $TRANSPARENT
menu_item $BORDERLESS
# The frame window goes or shrinks to the client (not every window manager updates
# _NET_FRAME_EXTENTS at once).
frame_gone() {
  local frame
  frame=$(xwininfo -id "$wid" -children | awk '/Parent window id:/ {print $4}')
  xwininfo -id "$frame" | grep -q '(the root window)' && return
  [ "$(xwininfo -id "$frame" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = "$(client_w)x$(client_h)" ]
}
wait_for frame_gone "$wm: a frame is left after borderless"
sleep 1
# A right click on a digit opens the menu (closed again).
expect_menu_on_digit() {
  local opened=""
  shoot
  digit_pixel "$1"
  xdotool mousemove "$DIGIT_X" "$DIGIT_Y" click 3
  for _ in $(seq 40); do other_window_mapped && { opened=1; break; }; sleep 0.05; done
  [ -n "$opened" ] || fail "$1: a right click on a digit opened no menu"
  xdotool key Escape
  for _ in $(seq 40); do other_window_mapped || break; sleep 0.05; done
}
expect_menu_on_digit "borderless see-through, $wm"
drag_by_digit 80 60 "borderless see-through, $wm"

# The frame comes back around the see-through window, whose digits still take the mouse.
menu_item $BORDERLESS
wait_for '! frame_gone' "$wm: no frame came back"
expect_menu_on_digit "framed again, see-through, $wm"
# The new frame lets clicks beside the digits through as the first one did.
read -r cx cy cw ch < <(window_geometry "$wid")
start_window_below
expect_clicks "framed again, see-through, $wm"
stop_window_below
stop_program

# Framed and see-through: the frame must not take the pointer where the digits are not.
start_with toggleTransparent,start
start_window_below
expect_look "$see_through" "framed see-through, $wm"
expect_clicks "framed see-through, $wm"
# The middle of the title bar, from the frame's top extent, drags the window.
drag_by_title_bar() {
  local top x y
  top=$(xprop -id "$wid" _NET_FRAME_EXTENTS | awk -F'[=,]' '{print $4 + 0}')
  ((top > 4)) || fail "$wm: no title bar ($(xprop -id "$wid" _NET_FRAME_EXTENTS))"
  x=$((cx + cw / 2)) y=$((cy - top / 2))
  xdotool mousemove "$x" "$y"
  sleep 0.2
  drag_from "$x" "$y" 60 50 "$wm: a drag of the title bar"
}
drag_by_title_bar
# Made wider, the frame takes the pointer along its title bar's whole new length.
grown=$(($(client_w) + 200))
xdotool windowsize "$wid" "$grown" "$(client_h)"
wait_for '[ "$(client_w)" = "$grown" ]' "$wm: the window did not grow"
read -r cx cy cw ch < <(window_geometry "$wid")
top=$(xprop -id "$wid" _NET_FRAME_EXTENTS | awk -F'[=,]' '{print $4 + 0}')
xdotool mousemove $((cx + cw - 120)) $((cy - top / 2))
pointer_on_window() { [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" = "$wid" ]; }
wait_for pointer_on_window "$wm: the new part of the title bar does not take the pointer"
stop_program

echo "PASS ($wm)"
