#!/usr/bin/env bash
# The size 退出 saves under openbox is the framed window's outer size, whatever the window went
# through: borderless, a drag by the digits, the frame back on, the decoration taken away by
# openbox's own window menu. Such runs in a row save the same numbers, a size the user gave the
# window by its frame is kept exactly, and without a window manager the client's size is saved
# as it is.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop import convert
copy_program
start_display

# Openbox's own Un/Decorate (Alt+Space, then D) takes the decoration away behind the program's
# back, leaving a 1-px border; a drag and 退出 then save the decorated window's size all the same.
manager_undecorated_run() {
  local what=$1 undecorated=""
  start_program
  expect_outer_size 473x149
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$wid" key alt+space
    sleep 0.3
    xdotool key d
    for _ in $(seq 40); do
      xprop -id "$wid" _NET_WM_STATE | grep -q _OB_WM_STATE_UNDECORATED && { undecorated=1; break; }
      sleep 0.05
    done
    [ -n "$undecorated" ] && break
    xdotool key Escape
  done
  [ -n "$undecorated" ] || fail "$what: openbox's window menu did not undecorate the window"
  drag_by_digit 30 20 "$what"
  exit_through_menu
  expect_ini_size 473 149
}

start_wm
gadget_run 473x149 borderless "run 1"
gadget_run 473x149 borderless "run 2"
gadget_run 473x149 framed "run 3, frame back on"
manager_undecorated_run "undecorated by openbox"
manager_undecorated_run "undecorated by openbox again"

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
