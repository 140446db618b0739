# What the smoke tests do to the program's window and read back from it: its place and size,
# screenshots, the context menu, a drag by the digits, 退出 and the saved size. Sourced after
# x11-session.sh, whose `wid` is the window acted on.

# The context menu's items, counted from the top (text display).
SET_TIME=4
SET_FONT=5
BORDERLESS=6
TRANSPARENT=7

# The client area's top-left on the screen and its size.
client_x() { xwininfo -id "$wid" | awk '/Absolute upper-left X:/ {print $4}'; }
client_y() { xwininfo -id "$wid" | awk '/Absolute upper-left Y:/ {print $4}'; }
client_w() { xwininfo -id "$wid" | awk '/Width:/ {print $2}'; }
client_h() { xwininfo -id "$wid" | awk '/Height:/ {print $2}'; }

# Outer size: the client plus the frame the window manager reports (none without one).
outer_size() {
  local w h l=0 r=0 t=0 b=0 ext
  w=$(client_w)
  h=$(client_h)
  ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$ext" ] && IFS=, read -r l r t b <<<"$ext"
  echo "$((w + l + r))x$((h + t + b))"
}

# Absolute x, y, width and height of a window.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Whether the window manager's frame is gone: the client's outermost window below the root (a
# frame where there is one, the client itself where the window manager let it go) is the client's
# size and place. (_NET_FRAME_EXTENTS does not tell: mutter keeps reporting the old frame.)
frame_gone() {
  local outer=$wid tree
  while tree=$(xwininfo -id "$outer" -tree) && ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
    outer=$(awk '/Parent window id:/ {print $4; exit}' <<<"$tree")
  done
  [ "$(window_geometry "$outer")" = "$(window_geometry "$wid")" ]
}

# Polls a condition for up to five seconds: a loaded machine can be slow to redecorate.
wait_for() {
  for _ in $(seq 100); do
    eval "$1" && return
    sleep 0.05
  done
  fail "$2"
}

expect_outer_size() {
  local want=$1 got=""
  # The frame arrives after mapping and the window then settles to its outer size.
  for _ in $(seq 100); do
    got=$(outer_size)
    [ "$got" = "$want" ] && return
    sleep 0.05
  done
  fail "outer size $got, expected $want"
}

expect_ini_size() {
  grep -qa $'^formwidth='"$1"$'\r$' "$prog/set.ini" 2>/dev/null &&
    grep -qa $'^formheight='"$2"$'\r$' "$prog/set.ini" ||
    fail "set.ini has no $1 by $2: $(tr '\r\n' '  ' <"$prog/set.ini" 2>/dev/null)"
}

# Screenshots of the whole screen: `import -window root` shows window shapes as they are.
shoot() { import -window root "$work/shot.png" 2>/dev/null; }
pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:; }
# A lime (digit) pixel of the client area in the last screenshot: DIGIT_X, DIGIT_Y on the screen.
# The leftmost one, in the first character: a counting display changes its last digits every
# second, and a pixel of theirs can be gone (and, transparent, click-through) when pressed.
digit_pixel() {
  local x y w h at
  x=$(client_x) y=$(client_y) w=$(client_w) h=$(client_h)
  at=$(convert "$work/shot.png" -crop "${w}x${h}+$x+$y" +repage txt:- |
    awk -F'[,:]' '/#00FF00/ && (!n++ || $1 < left) {left = $1; at = $1 "," $2} END {print at}')
  [ -n "$at" ] || fail "$1: no digit on the screen"
  DIGIT_X=$((x + ${at%,*})) DIGIT_Y=$((y + ${at#*,}))
}
# shoot_digit WHAT: screenshots until a digit shows, then digit_pixel. A compositing window manager
# paints a newly mapped or reframed window a few frames after the X server has it.
shoot_digit() {
  for _ in $(seq 40); do
    shoot
    (digit_pixel "$1") 2>/dev/null && break
    sleep 0.1
  done
  digit_pixel "$1"
}

# Whether a window of the program other than the main one is mapped (the menu, a dialog).
other_window_mapped() {
  xdotool search --onlyvisible --class tavrin 2>/dev/null | grep -qv "^$wid\$"
}

# await_window TITLE [WINDOW...]: waits for a visible window of the program whose title matches
# TITLE (a regular expression, '.*' for any) other than the windows given, and leaves it in `found`.
found=""
await_window() {
  local title=$1; shift
  found=""
  for _ in $(seq 200); do
    for w in $(xdotool search --all --onlyvisible --pid "$prog_pid" --name "$title" 2>/dev/null); do
      case " $* " in *" $w "*) ;; *) found=$w; return ;; esac
    done
    sleep 0.05
  done
  fail "${what:+$what: }no window '$title' opened"
}

# Picks the n-th item of the context menu, opened by a right click on a digit.
menu_item() {
  local n=$1 opened=""
  for _ in 1 2 3; do
    shoot_digit "menu"
    xdotool mousemove "$DIGIT_X" "$DIGIT_Y" click 3
    for _ in $(seq 60); do
      other_window_mapped && { opened=1; break; }
      sleep 0.05
    done
    [ -n "$opened" ] && break
  done
  [ -n "$opened" ] || fail "the context menu did not open"
  sleep 0.3
  for _ in $(seq "$n"); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

# Drags by a digit in steps and checks that the client moved by exactly the pointer's motion.
drag_by_digit() {
  local dx=$1 dy=$2 x y root
  root=$(($(xwininfo -root | awk '/Window id:/ {print $4}'))) # as xdotool prints it, in decimal
  # A hand rests on the digit before pressing: a press in the instant the pointer arrived was
  # lost now and then under openbox. The digits move as the seconds go by: on a see-through
  # window the pixel found must still be a digit's (not the desktop's) when pressed.
  for _ in 1 2 3 4 5; do
    shoot_digit "$3"
    x=$DIGIT_X y=$DIGIT_Y
    xdotool mousemove "$x" "$y"
    sleep 0.2
    xdotool getmouselocation | grep -q "window:$root\$" || break
  done
  drag_from "$x" "$y" "$dx" "$dy" "$3: a drag"
}

# drag_from X Y DX DY WHAT: presses at X,Y where the pointer rests, moves by DX,DY in steps and
# releases; the client must have moved by exactly that.
drag_from() {
  local x=$1 y=$2 dx=$3 dy=$4 x0 y0 steps=10 want got=""
  x0=$(client_x) y0=$(client_y)
  xdotool mousedown 1
  sleep 0.2
  for i in $(seq $steps); do
    xdotool mousemove $((x + dx * i / steps)) $((y + dy * i / steps))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
  want="$((x0 + dx)),$((y0 + dy))"
  for _ in $(seq 40); do
    got="$(client_x),$(client_y)"
    [ "$got" = "$want" ] && return
    sleep 0.05
  done
  fail "$5 by ($dx,$dy) left the client at $got, expected $want (from $x0,$y0)"
}

# 退出 from the context menu; the program has ended when this returns.
exit_through_menu() {
  # A loaded machine can be slow to give the open menu the keyboard: try the menu again then.
  for _ in 1 2 3; do
    xdotool mousemove --window "$wid" 60 40 click 3 2>/dev/null || true
    # The menu opens under the pointer; Up from no current item picks the last, "退出".
    for _ in $(seq 40); do
      other_window_mapped && break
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

# One run as a gadget user has it: the stored size shows, borderless, a drag, optionally the
# frame back on, 退出; set.ini then holds the size the run started with.
gadget_run() {
  local size=$1 frame_back=$2 what=$3
  start_program
  expect_outer_size "$size"
  menu_item $BORDERLESS
  [ -z "$wm_pid" ] || wait_for 'frame_gone' "$what: a frame is left after borderless"
  drag_by_digit 30 20 "$what"
  if [ "$frame_back" = framed ]; then
    menu_item $BORDERLESS
    wait_for '! frame_gone' "$what: no frame came back"
  fi
  exit_through_menu
  expect_ini_size "${size%x*}" "${size#*x}"
}
