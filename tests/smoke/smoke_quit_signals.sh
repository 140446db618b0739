#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP and a logout through an X session manager (xsmp_session_manager, the
# second argument) end the program as 退出 does, under openbox: the window's size,
# font and colours are written to set.ini, in 退出's order, and it exits with status 0. An open
# dialog (the time dialog, the font dialog, its colour picker, a box over the time dialog) is
# closed as by 取消 first: nothing typed into it reaches set.ini. A logout's writes are made
# before the program answers the session manager. A write refused at that close shows "Unable
# to write to …"; a second signal ends that box and the program, the file as it was. A program
# started with hang-ups ignored (nohup) keeps running through one; one started with the three
# blocked (by its parent) is ended by each all the same.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail
export LC_ALL=C.UTF-8
# A write to a session manager that has ended fails instead of ending the script.
trap '' PIPE

exe=$1
session_manager=$2
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop import convert
copy_program
start_display
start_wm

# The appearance the run starts with; the close must write it back from the window. The digits
# stay lime, which the menu helper looks for.
appearance=$'labelfontsize=40\r\nlabelfontname=DejaVu Sans\r\nlabelfontcolor=$0000FF00\r\nlabelfontonecolor=clFuchsia\r\nbackcolor=clNavy\r\n'
# A background shell starts its children with SIGINT ignored; a terminal's would not.
# run_program [NAME=VALUE...]: with those in its environment.
run_program() { start_program env --default-signal=INT,HUP "$@" "$prog/tavrin"; }

# A session of its own for a logout: the manager's address in `sm_address`, its input on fd 4.
sm_pid=""
start_session_manager() {
  rm -f "$work/sm.in" "$work/sm.out"
  mkfifo "$work/sm.in"
  "$session_manager" <"$work/sm.in" >"$work/sm.out" 2>&1 &
  sm_pid=$!
  pids+=($sm_pid)
  exec 4>"$work/sm.in"
  wait_for 'grep -q "^SESSION_MANAGER=" "$work/sm.out"' "the session manager did not start: $(cat "$work/sm.out")"
  sm_address=$(sed -n 's/^SESSION_MANAGER=//p' "$work/sm.out")
}
# The program in the session, once it has registered there.
run_program_in_session() {
  start_session_manager
  run_program SESSION_MANAGER="$sm_address"
  wait_for 'grep -q "^registered" "$work/sm.out"' "$what: the program did not register with the session manager"
}
# end_session HOW: a signal's name, or logout. The session manager takes the settings as saved
# once the program answers its request: they must be in set.ini then, before it is told to go.
end_session() {
  if [ "$1" = logout ]; then
    echo logout >&4
    wait_for 'grep -q "^saved" "$work/sm.out"' "$what: the program did not answer the session manager"
    expect_appearance_saved
    # Unless the program has left already, closing as it does without a dialog in the way.
    echo die >&4 2>/dev/null || true
  else
    kill -s "$1" "$prog_pid"
  fi
}
# After a logout: the manager saw the program leave, and has ended itself.
expect_session_over() {
  [ "$1" = logout ] || return 0
  exec 4>&-
  wait_for 'grep -q "^closed" "$work/sm.out"' "$what: the session manager saw the program stay: $(cat "$work/sm.out")"
  wait "$sm_pid" || fail "$what: the session manager failed: $(cat "$work/sm.out")"
}

# open_dialog STATE: brings the window to STATE, typing into each dialog what 确定 would save.
open_dialog() {
  local dialog
  case $1 in
    none) ;;
    time-dialog)
      menu_item $SET_TIME
      await_window ".*" "$wid"
      xdotool key ctrl+a type 42 ;;
    box-over-time-dialog)
      menu_item $SET_TIME
      await_window ".*" "$wid"
      dialog=$found
      xdotool key ctrl+a type 4000
      xdotool key Tab
      await_window ".*" "$wid" "$dialog" ;;
    font-dialog)
      menu_item $SET_FONT
      await_window ".*" "$wid"
      xdotool mousemove --window "$found" 458 28 click 1 key ctrl+a type 99 ;;
    colour-picker)
      menu_item $SET_FONT
      await_window ".*" "$wid"
      dialog=$found
      xdotool mousemove --window "$dialog" 458 28 click 1 key ctrl+a type 99
      xdotool mousemove --window "$dialog" 223 201 click 1
      await_window ".*" "$wid" "$dialog" ;;
  esac
}

# Waits for the program's end; its exit status in `status`.
await_end() {
  for _ in $(seq 200); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$prog_pid" 2>/dev/null && fail "$what: still running 10 s after the signal"
  status=0
  wait "$prog_pid" || status=$?
}

# set.ini is the one the run started with, the window's size of the moment (`size`) in it.
expect_appearance_saved() {
  local want got
  want=$(printf '[set]\r\ntime=60\r\nformwidth=%s\r\nformheight=%s\r\n%s' "${size%x*}" "${size#*x}" "$appearance")
  got=$(cat "$prog/set.ini")
  [ "$got" = "$want" ] || fail "$what: set.ini holds $(tr '\r\n' '  ' <"$prog/set.ini"), not $(tr '\r\n' '  ' <<<"$want")"
}

for how in TERM INT HUP logout; do
  for state in none time-dialog box-over-time-dialog font-dialog colour-picker; do
    what="$how, $state"
    printf '[set]\r\ntime=60\r\n%s' "$appearance" >"$prog/set.ini"
    if [ "$how" = logout ]; then run_program_in_session; else run_program; fi
    expect_outer_size 473x149
    xdotool windowsize "$wid" 500 180
    wait_for '[ "$(client_w)x$(client_h)" = 500x180 ]' "$what: the window did not take 500x180"
    size=$(outer_size)
    open_dialog "$state"
    # Only the window holds the appearance now.
    printf '[set]\r\ntime=60\r\n' >"$prog/set.ini"
    end_session "$how"
    await_end
    [ "$status" = 0 ] || fail "$what: exit status $status"
    expect_session_over "$how"
    expect_appearance_saved
  done
done

# Started by a parent that blocked the three signals (a blocked mask outlives exec): each still
# closes as 退出 does.
run_program_with_signals_blocked() {
  start_program env --default-signal=INT,HUP python3 -c '
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT, signal.SIGHUP})
os.execv(sys.argv[1], sys.argv[1:])' "$prog/tavrin"
}
for how in TERM INT HUP; do
  what="$how, blocked from the start"
  printf '[set]\r\ntime=60\r\n%s' "$appearance" >"$prog/set.ini"
  run_program_with_signals_blocked
  expect_outer_size 473x149
  size=$(outer_size)
  printf '[set]\r\ntime=60\r\n' >"$prog/set.ini"
  kill -s "$how" "$prog_pid"
  await_end
  [ "$status" = 0 ] || fail "$what: exit status $status"
  expect_appearance_saved
done

# Started with hang-ups ignored, as `nohup` does: a hang-up leaves it running.
what="SIGHUP ignored from the start"
run_program_ignoring_hup() { start_program env --ignore-signal=HUP "$prog/tavrin"; }
run_program_ignoring_hup
kill -s HUP "$prog_pid"
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "$what: the program ended"
kill -s TERM "$prog_pid"
await_end
[ "$status" = 0 ] || fail "$what: exit status $status after SIGTERM"

# A refused write at a signal's close: the box, then a second signal ends it.
what="refused write"
printf '[set]\r\ntime=60\r\n' >"$prog/set.ini"
run_program
chmod a-w "$prog/set.ini"
kill -s TERM "$prog_pid"
await_window ".*" "$wid"
[ "$(xdotool getwindowname "$found")" = "Tavrin" ] || fail "$what: a window '$(xdotool getwindowname "$found")' opened, not the error report"
kill -s TERM "$prog_pid"
await_end
[ "$status" = 0 ] || fail "$what: exit status $status"
[ "$(cat "$prog/set.ini")" = "$(printf '[set]\r\ntime=60\r\n')" ] || fail "$what: set.ini changed"
chmod u+w "$prog/set.ini"

echo "PASS"
