#!/usr/bin/env bash
# The real program under Xvfb: the window maps with its title and outer size, F1 starts the
# countdown, the menu's exit writes set.ini; the size survives reopening with and without openbox.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
require_tools openbox xdotool xwininfo xprop import
copy_program
start_display

# Outer size: the client plus the frame the window manager reports (none without one).
outer_size() {
  local w h l=0 r=0 t=0 b=0 ext
  w=$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$wid" | awk '/Height:/ {print $2}')
  ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$ext" ] && IFS=, read -r l r t b <<<"$ext"
  echo "$((w + l + r))x$((h + t + b))"
}

expect_outer_size() {
  local want=$1 got=""
  # The frame arrives after mapping and the window then settles to its outer size.
  for _ in $(seq 60); do
    got=$(outer_size)
    [ "$got" = "$want" ] && return
    sleep 0.05
  done
  fail "outer size $got, expected $want"
}

window_shot() { import -window "$wid" rgb:- 2>/dev/null | md5sum; }

exit_through_menu() {
  # A loaded machine can be slow to give the open menu the keyboard: try the menu again then.
  for _ in 1 2 3; do
    xdotool mousemove --window "$wid" 60 40 click 3 2>/dev/null || true
    # The menu opens under the pointer; Up from no current item picks the last, "退出".
    for _ in $(seq 40); do
      xdotool search --onlyvisible --class tavrin 2>/dev/null | grep -qv "^$wid\$" && break
      sleep 0.05
    done
    sleep 0.3
    xdotool key Up Return
    for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$prog_pid" 2>/dev/null || { wait "$prog_pid" 2>/dev/null || true; return; }
    xdotool key Escape 2>/dev/null || true
  done
  fail "the program did not end after the menu's exit"
}

expect_ini_size() {
  grep -qa $'^formwidth='"$1"$'\r$' "$prog/set.ini" 2>/dev/null &&
    grep -qa $'^formheight='"$2"$'\r$' "$prog/set.ini" ||
    fail "set.ini has no $1 by $2: $(tr '\r\n' '  ' <"$prog/set.ini" 2>/dev/null)"
}

# --- First run, under openbox: title, size, always on top, F1, exit writes set.ini.
start_wm
start_program
expect_outer_size 473x149
xprop -id "$wid" _NET_WM_NAME | grep -qF '"Tavrin- V1.1"' || fail "title: $(xprop -id "$wid" _NET_WM_NAME)"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top: $(xprop -id "$wid" _NET_WM_STATE)"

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
