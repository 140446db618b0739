#!/usr/bin/env bash
# Under icewm, which leaves a new window where it is asked to be, the dialogs of the main window
# at the top of the screen, centred on it, open with their whole frame, title bar included, on
# the screen. (The boxes are placed by the same code, centred on their owner.)
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/window-actions.sh"
require_tools icewm xdotool xwininfo xprop import convert
copy_program
start_display 1280x800x24
start_wm icewm
start_program
main=$wid

# The window's frame (client and _NET_FRAME_EXTENTS, once these are set) lies within the screen.
frame_on_screen() {
  local x y w h ext l r t b
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$ext" ] || return 1
  IFS=, read -r l r t b <<<"$ext"
  read -r x y w h < <(window_geometry "$1")
  frame="$((x - l)),$((y - t)) $((w + l + r))x$((h + t + b))"
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le 1280 ] && [ $((y + h + b)) -le 800 ]
}
expect_on_screen() {
  local window=$1
  frame=""
  wait_for 'xprop -id "$window" _NET_FRAME_EXTENTS | grep -q =' "$2: no frame"
  frame_on_screen "$window" || fail "$2: its frame at $frame is not all on the 1280x800 screen"
}

menu_item $SET_TIME
await_window "^设置时间$" "$main"
expect_on_screen "$found" "the time dialog"
# Escape rather than 取消: with no set.ini the length field is empty, and a click on 取消 takes
# the focus out of it, so the dialog reports "'' is not a valid integer value." and stays open
# (under every window manager; with a number in the field the click closes it under icewm too).
xdotool windowactivate --sync "$found" key Escape
wait_for '! xwininfo -id "$found" 2>/dev/null | grep -q IsViewable' "Escape did not close the time dialog"

menu_item $SET_FONT
await_window "^字体设置$" "$main"
expect_on_screen "$found" "the font dialog"
xdotool windowactivate --sync "$found" key Escape
wait_for '! xwininfo -id "$found" 2>/dev/null | grep -q IsViewable' "Escape did not close the font dialog"

echo "PASS"
