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

# start_see_through [COMMANDS]: the program started, with its commands run once it shows.
start_with() {
  TAVRIN_BENCH_RUN=$1 start_program
  read -r cx cy cw ch < <(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
}

# Looks at the client area in a screenshot: prints "key K edges E fringe F digits D", where K
# counts the points in KEY_POINTS (client coordinates) that do not show the desktop, D the pure digit
# pixels, E the other pixels (antialiased edges) right of x=MIN_X and F those of them that are
# not a blend of the digits' colour and the desktop.
look() {
  import -window root "$work/shot.png" 2>/dev/null
  DESKTOP=$(convert "$work/shot.png" -format '%[hex:u.p{w-5,h-5}]' info:)
  convert "$work/shot.png" -crop "${cw}x${ch}+$cx+$cy" +repage rgb:"$work/client.rgb"
  python3 - "$work/client.rgb" "$cw" "$ch" "$DESKTOP" "${MIN_X:-0}" "$KEY_POINTS" <<'PY'
import sys
data, w, h, desktop, min_x, points = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3]), bytes.fromhex(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
px = lambda x, y: data[3 * (y * w + x):3 * (y * w + x) + 3]
key = sum(px(*map(int, p.split(","))) != desktop for p in points.split())
lime, d = (0, 255, 0), desktop
edges = fringe = digits = 0
for y in range(h):
    for x in range(min_x, w):
        p = px(x, y)
        if p == desktop:
            continue
        if tuple(p) == lime:
            digits += 1
            continue
        edges += 1
        # p = a * lime + (1 - a) * desktop, channel by channel, a from the red channel.
        a = 1 - p[0] / d[0]
        want = [round(a * lime[i] + (1 - a) * d[i]) for i in range(3)]
        fringe += any(abs(p[i] - want[i]) > 6 for i in range(3))
print(f"key {key} edges {edges} fringe {fringe} digits {digits}")
PY
}

# Polls for up to ten seconds until the client area looks as `want` says.
expect_look() {
  local want=$1 what=$2 seen=""
  for _ in $(seq 40); do
    seen=$(look)
    eval "$want" && return
    sleep 0.25
  done
  fail "$what: $seen"
}
see_through='[[ $seen =~ ^key\ 0\ edges\ ([0-9]+)\ fringe\ ([0-9]+)\ digits\ ([0-9]+) ]] && ((BASH_REMATCH[3] > 100))'
blended="$see_through"' && ((BASH_REMATCH[1] > 20 && BASH_REMATCH[2] == 0))'

# A window below the left end of ours (no digits there) that reports the clicks it gets.
start_window_below() {
  xev -geometry "$((cx + 40 - 1))x$((cy + ch + 40))+0+0" -event button >"$work/xev.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xdotool search --onlyvisible --name 'Event Tester' >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  MIN_X=60
  KEY_POINTS="$((cw - 4)),3 $((cw - 4)),$((ch - 4)) $((cw / 2)),3"
}
presses_below() { grep -c ButtonPress "$work/xev.log" || true; }

# A click beside the digits goes to the window below; one on a digit stays with ours.
expect_clicks() {
  local before digit
  before=$(presses_below)
  xdotool mousemove $((cx + 10)) $((cy + ch - 10)) click 1
  for _ in $(seq 40); do [ "$(presses_below)" -gt "$before" ] && break; sleep 0.05; done
  [ "$(presses_below)" -gt "$before" ] || fail "$1: a click beside the digits did not reach the window below"
  digit=$(convert "$work/shot.png" -crop "${cw}x${ch}+$cx+$cy" +repage txt:- | awk -F'[:,]' '/#00FF00/ && !n++ {print $1, $2}')
  read -r dx dy <<<"$digit"
  before=$(presses_below)
  xdotool mousemove $((cx + dx)) $((cy + dy)) click 1
  sleep 0.5
  [ "$(presses_below)" -eq "$before" ] || fail "$1: a click on a digit went through to the window below"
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
