#!/usr/bin/env bash
# KDE's window manager (KWin) offers minimise on every dialog that takes the focus, whatever its
# hints ask, and minimises the window it belongs to with it: the time dialog and a box over it,
# minimised, come straight back with the main window, the dialog or box active again.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/window-actions.sh"
require_tools kwin_x11 xdotool xwininfo xprop import convert
copy_program
start_display
start_wm kwin
start_program
main=$wid

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
is_active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')" = "$(printf '0x%x' "$1")" ]; }
expect_minimise_undone() {
  local minimised=$1
  xprop -id "$minimised" _NET_WM_ALLOWED_ACTIONS | grep -q MINIMIZE ||
    echo "note: KWin no longer offers minimise on $2"
  xdotool windowminimize "$minimised"
  sleep 0.5
  wait_for 'viewable "$minimised" && viewable "$main"' "$2: minimised, it or the main window stays hidden"
  wait_for '! xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN' "$2: the main window stays hidden"
  wait_for 'is_active "$minimised"' "$2: not active again"
}

menu_item $SET_TIME
await_window "^设置时间$" "$main"
dialog=$found
expect_minimise_undone "$dialog" "the time dialog"

# 4000 in the length field and Tab: the 3600 warning over the dialog.
xdotool key ctrl+a type 4000
xdotool key Tab
await_window "^提示$" "$main" "$dialog"
box=$found
expect_minimise_undone "$box" "the 3600 warning"

echo "PASS"
