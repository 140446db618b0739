#!/usr/bin/env bash
# On a screen too small for the stored size, under openbox: the window is held to the screen's
# size and moved, as little as needed, for the whole framed window (title bar and its buttons
# included) to lie on the screen. A window that fits keeps its usual place, 290,-1.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop
copy_program

# The framed window's left, top, right and bottom edges: the client and the frame around it.
frame_edges() {
  local l r t b
  IFS=, read -r l r t b <<<"$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
  echo "$(($(client_x) - l)) $(($(client_y) - t)) $(($(client_x) + $(client_w) + r)) $(($(client_y) + $(client_h) + b))"
}
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q '= [0-9]'; }

# screen, set.ini's size keys, the outer size the window is held to, where its frame's top-left
# must be ("on screen": anywhere the whole framed window is on the screen).
while IFS='|' read -r screen keys size place; do
  what="$screen, $(printf %b "${keys:-no set.ini}" | tr "\r\n" " ")"
  start_display "$screen"
  start_wm
  rm -f "$prog/set.ini"
  [ -z "$keys" ] || printf '[set]\r\n%b' "$keys" >"$prog/set.ini"
  start_program
  wait_for framed "$what: openbox gave the window no frame"
  expect_outer_size "$size"
  read -r left top right bottom <<<"$(frame_edges)"
  screen_w=${screen%%x*} screen_h=${screen#*x}
  screen_h=${screen_h%x*}
  if [ "$place" = "on screen" ]; then
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ] ||
      fail "$what: the framed window spans $left,$top to $right,$bottom, off the ${screen_w}x$screen_h screen"
  else
    [ "$left,$top" = "$place" ] || fail "$what: the frame's top-left is at $left,$top, not $place"
  fi
  # This screen's program, window manager and Xvfb end before the next screen's start.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
done <<'CASES'
800x600x24|formwidth=3000\r\nformheight=3000\r\n|800x600|on screen
320x200x24||320x149|on screen
1280x800x24||473x149|290,-1
CASES

echo "PASS"
