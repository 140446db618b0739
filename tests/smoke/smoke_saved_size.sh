#!/usr/bin/env bash
# The size 退出 saves under openbox is the framed window's outer size, whatever the window went
# through: borderless, a drag by the digits, the frame back on. Five such runs in a row save the
# same numbers, a size the user gave the window by its frame is kept exactly, and without a
# window manager the client's size is saved as it is.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop import convert
copy_program
start_display

frame_is() { xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0"; }

# One run as a gadget user has it: the stored size shows, borderless, a drag, optionally the
# frame back on, 退出; set.ini then holds the size the run started with.
gadget_run() {
  local size=$1 frame_back=$2 what=$3
  start_program
  expect_outer_size "$size"
  menu_item $BORDERLESS
  [ -z "$wm_pid" ] || wait_for 'frame_is' "$what: a frame is left after borderless"
  drag_by_digit 30 20 "$what"
  if [ "$frame_back" = framed ]; then
    menu_item $BORDERLESS
    wait_for '! frame_is' "$what: no frame came back"
  fi
  exit_through_menu
  expect_ini_size "${size%x*}" "${size#*x}"
}

start_wm
gadget_run 473x149 borderless "run 1"
gadget_run 473x149 borderless "run 2"
gadget_run 473x149 framed "run 3, frame back on"

# The user resizes by the frame's bottom-right corner; that outer size is saved exactly.
start_program
expect_outer_size 473x149
corner_x=$(($(client_x) + $(client_w))) corner_y=$(($(client_y) + $(client_h) + 3))
xdotool mousemove "$corner_x" "$corner_y" mousedown 1
sleep 0.2
for i in $(seq 10); do
  xdotool mousemove $((corner_x + i * 5)) $((corner_y + i * 3))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
wait_for '[ "$(outer_size)" = 523x179 ]' "the frame's corner resized the window to $(outer_size), not 523x179"
exit_through_menu
expect_ini_size 523 179

gadget_run 523x179 borderless "run 4, after the resize"
gadget_run 523x179 framed "run 5, after the resize, frame back on"

# Without a window manager the window has no frame: its client takes the saved size and is saved as it is.
stop_wm
gadget_run 523x179 borderless "no window manager"

echo "PASS"
