#!/usr/bin/env bash
# The real program started with a length under Xvfb and openbox: `tavrin 3 --reminder 1` counts
# 3 2 1 0 at once, F3 goes back to 3, and 退出 leaves set.ini's length as it was.
# Runs the program with the benchmarks' hooks, whose log tells each tick and each new display.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool
copy_program
printf '[set]\r\ntime=60\r\noneover=10\r\n' >"$prog/set.ini"
start_display
start_wm

log=$work/ticks.log
export TAVRIN_BENCH_LOG=$log
start_program "$prog/tavrin" 3 --reminder 1

# wait_log_line PATTERN WHAT: up to 8 s for a line of the log.
wait_log_line() {
  for _ in $(seq 80); do
    grep -qE "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$2: $(tr '\n' '|' <"$log" 2>/dev/null)"
}
wait_log_line '^tick [0-9]+ 0$' "the countdown did not reach 0"
sleep 1.2 # ended: no tick follows
[ "$(awk '$1 == "tick" { printf "%s ", $3 }' "$log")" = "2 1 0 " ] || fail "ticks: $(awk '$1 == "tick"' "$log" | tr '\n' '|')"
[ "$(awk '$1 == "paint" { print $3; exit }' "$log")" = 3 ] || fail "the first display was not the given 3"

: >"$log"
xdotool windowactivate --sync "$wid"
xdotool key F3
wait_log_line '^paint [0-9]+ 3$' "F3 did not go back to the given length"

exit_through_menu
grep -qa $'^time=60\r$' "$prog/set.ini" || fail "set.ini's length changed: $(grep -a '^time=' "$prog/set.ini")"
echo "PASS"
