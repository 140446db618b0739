#!/usr/bin/env bash
# See-through on a real X server with openbox, with and without a compositing manager
# (xcompmgr): the desktop shows where the key colour was, the digits' antialiased edges are
# blended with the desktop where a compositor runs (no dark outline), a click beside the digits
# reaches the window below, a click on a digit does not, and the window stays right while the
# compositor stops and starts under it. Not see-through, the window is opaque, compositor or not.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/see-through-checks.sh"
require_tools openbox xcompmgr xdotool xwininfo xsetroot import convert xev python3
copy_program
printf '[set]\r\ntime=600\r\n' >"$prog/set.ini"
start_display

# A light desktop. A compositor paints its own (grey) where the root has no picture: the
# desktop's colour is read off the screen, in a corner no window covers.
xsetroot -solid '#E0E0E0'
start_wm

compositor_pid=""
start_compositor() {
  xcompmgr >"$work/xcompmgr.log" 2>&1 &
  compositor_pid=$!
  pids+=($compositor_pid)
}
stop_compositor() {
  kill "$compositor_pid"
  wait "$compositor_pid" 2>/dev/null || true
}

# --- Not see-through under a compositor: the window is opaque in its colour (black).
start_compositor
start_with start
KEY_POINTS="3,3 $((cw - 4)),$((ch - 4))"
seen=$(look)
[[ $seen =~ ^key\ 2 ]] || fail "not see-through, the window lets the desktop through: $seen"
[ "$(convert "$work/shot.png" -format "%[hex:u.p{$((cx + 3)),$((cy + 3))}]" info:)" = 000000 ] \
  || fail "not see-through, the window is not black"
stop_program

# --- See-through under a compositor: blended with the desktop.
start_with toggleTransparent,start
start_window_below
expect_look "$blended" "see-through with a compositor"
expect_clicks "see-through with a compositor"

# The compositor stops: the window is cut out by its shape, no black where it was blended.
stop_compositor
expect_look "$see_through" "after the compositor stopped"
expect_clicks "after the compositor stopped"

# It starts again: blended again.
start_compositor
expect_look "$blended" "after the compositor started again"
expect_clicks "after the compositor started again"
stop_program
stop_compositor

# --- See-through without a compositor from the start.
start_with toggleTransparent,start
expect_look "$see_through" "see-through without a compositor"
expect_clicks "see-through without a compositor"

echo "PASS"
