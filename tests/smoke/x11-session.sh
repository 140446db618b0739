# The X11 session of the smoke tests, `make screenshots` and `make bench`: a scratch folder
# cleaned up at exit, a display of their own with an optional window manager, and the program
# started and waited for. Sourced, the script sets `exe` (the built program) first. Run as a
# command, it runs another command in such a session:
#   x11-session.sh [--screen WxHxD] COMMAND...   (a display with openbox; DISPLAY set for COMMAND)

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

# On stderr, so a failure inside $(...) is still seen.
fail() { echo "FAIL: $*" >&2; [ -f "$work/tavrin.log" ] && sed 's/^/  program: /' "$work/tavrin.log" >&2; exit 1; }

# A copy of the program folder, so the build's own set.ini is never touched.
copy_program() {
  prog="$work/program"
  mkdir -p "$prog"
  cp "$exe" "$prog/tavrin"
  [ -f "$(dirname "$exe")/tavrin-sound.so" ] && cp "$(dirname "$exe")/tavrin-sound.so" "$prog/"
  [ -d "$(dirname "$exe")/wave" ] && cp -r "$(dirname "$exe")/wave" "$prog/"
  return 0
}

# start_display [WxHxD]: a display of our own (1280x800x24 unless given); Xvfb picks a free
# number and tells it through a descriptor.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x800x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

wm_pid=""
# start_wm [NAME]: openbox unless another window manager is named; each as the desktop that
# ships it starts it, headless on our display. WM_NAME tells which one runs.
start_wm() {
  WM_NAME=${1:-openbox}
  local cmd env_prefix=()
  case "$WM_NAME" in
    openbox) cmd=(openbox) ;;
    openbox-xcompmgr) cmd=(openbox) ;;
    xfwm4) cmd=(xfwm4 --compositor=off) ;;
    xfwm4-compositor) cmd=(xfwm4 --compositor=on --vblank=off) ;;
    metacity) cmd=(metacity --no-composite) ;;
    metacity-compositor) cmd=(metacity --compositor=xrender) ;;
    marco) cmd=(marco --no-composite) ;;
    marco-compositor) cmd=(marco --composite) ;;
    mutter) cmd=(mutter --x11 --replace) ;;
    kwin) cmd=(kwin_x11); env_prefix=(env KWIN_COMPOSE=N) ;;
    kwin-compositor) cmd=(kwin_x11); env_prefix=(env KWIN_COMPOSE=O2) ;;
    icewm) cmd=(icewm) ;;
    fluxbox) cmd=(fluxbox) ;;
    *) fail "unknown window manager $WM_NAME" ;;
  esac
  command -v "${cmd[0]}" >/dev/null || fail "${cmd[0]} is missing (scripts/install-deps --desktops installs it)"
  # xfwm4 reads its settings from xfconfd, which a session bus starts on demand: a bus of its
  # own, with the settings kept in the scratch folder so no run sees another's.
  if [[ $WM_NAME == xfwm4* ]]; then
    local bus
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (scripts/install-deps --desktops installs it)"
    mkdir -p "$work/wm-config"
    bus=$(XDG_CONFIG_HOME="$work/wm-config" NO_AT_BRIDGE=1 dbus-daemon --session --fork --print-address=1 --print-pid=1) \
      || fail "no session bus for $WM_NAME"
    pids+=("$(sed -n 2p <<<"$bus")")
    env_prefix=(env DBUS_SESSION_BUS_ADDRESS="$(head -n1 <<<"$bus")" XDG_CONFIG_HOME="$work/wm-config" NO_AT_BRIDGE=1)
  fi
  "${env_prefix[@]}" "${cmd[@]}" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  if [ "$WM_NAME" = openbox-xcompmgr ]; then
    xcompmgr >"$work/xcompmgr.log" 2>&1 &
    pids+=($!)
  fi
  for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return; sleep 0.05; done
  sed 's/^/  wm: /' "$work/wm.log" >&2
  fail "$WM_NAME did not start"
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

# Run as a command rather than sourced.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  screen=""
  if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
  fi
  [ $# -gt 0 ] || { echo "usage: x11-session.sh [--screen WxHxD] COMMAND..." >&2; exit 2; }
  require_tools openbox xprop
  start_display $screen
  start_wm
  status=0
  "$@" || status=$?
  exit $status
fi
