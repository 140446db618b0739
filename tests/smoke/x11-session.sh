# What the smoke tests share, sourced by each: a scratch folder cleaned up at exit, a display of
# their own with an optional window manager, and the program started and waited for.
# The sourcing script sets `exe` (the built program) first.

SKIP=77

# require_tools TOOL...: Xvfb missing skips the test; any other tool missing fails it.
require_tools() {
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit $SKIP; }
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
  done
}

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$work/tavrin.log" ] && sed 's/^/  program: /' "$work/tavrin.log"; exit 1; }

# A copy of the program folder, so the build's own set.ini is never touched.
copy_program() {
  prog="$work/program"
  mkdir -p "$prog"
  cp "$exe" "$prog/tavrin"
  [ -f "$(dirname "$exe")/tavrin-sound.so" ] && cp "$(dirname "$exe")/tavrin-sound.so" "$prog/"
  [ -d "$(dirname "$exe")/wave" ] && cp -r "$(dirname "$exe")/wave" "$prog/"
  return 0
}

# A display of our own; Xvfb picks a free number and tells it through a descriptor.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

wm_pid=""
start_wm() {
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return; sleep 0.05; done
  fail "openbox did not start"
}
# Gone with its root properties too, so the program sees no window manager at all.
stop_wm() {
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
  xprop -root -remove _NET_SUPPORTED
  wm_pid=""
}

# wait_window: sets wid to the program's visible window, or fails.
wait_window() {
  wid=""
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name '^Tavrin- V1\.1$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && return
    sleep 0.05
  done
  fail "no window titled 'Tavrin- V1.1' mapped"
}

prog_pid=""
wid=""
# start_program [COMMAND...]: the copied program by default; from / so it finds its folder itself.
start_program() {
  [ $# -gt 0 ] || set -- "$prog/tavrin"
  (cd / && exec "$@") >"$work/tavrin.log" 2>&1 &
  prog_pid=$!
  pids+=($prog_pid)
  wait_window
}
stop_program() {
  kill "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
}
