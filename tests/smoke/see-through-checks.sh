# What the see-through tests look at and do, sourced after x11-session.sh: the client area read
# off a screenshot, a window below that records the clicks it gets, clicks beside and on the digits.

# start_with COMMANDS: the program started, its main window's slots COMMANDS (a,b,...) run once it
# shows; cx, cy, cw, ch are then its client area on the screen.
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
        # p = a * lime + (1 - a) * desktop, channel by channel, a from the channel where the two
        # differ most (red on a light desktop, green on a black one).
        i = max(range(3), key=lambda c: abs(lime[c] - d[c]))
        a = (p[i] - d[i]) / (lime[i] - d[i])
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
  below_pid=$!
  pids+=($below_pid)
  for _ in $(seq 100); do xdotool search --onlyvisible --name 'Event Tester' >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  MIN_X=60
  KEY_POINTS="$((cw - 4)),3 $((cw - 4)),$((ch - 4)) $((cw / 2)),3"
}
stop_window_below() {
  kill "$below_pid" 2>/dev/null || true
  wait "$below_pid" 2>/dev/null || true
  for _ in $(seq 100); do xdotool search --onlyvisible --name 'Event Tester' >/dev/null 2>&1 || break; sleep 0.05; done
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
