#!/usr/bin/env bash
# Runs the real program against the hostile files and places of attacks.sh, one row at a time,
# under Xvfb and openbox, and prints a table of what each row expected and what happened.
#   run-attacks.sh EXE MESSAGE-RECORDER [quick|all] [NAME-PATTERN]
# quick (make test) runs the rows marked quick; all (make attack) every row. The recorder
# (message_recorder.cpp) is preloaded to tell the texts of the message boxes. Exit status 1 when
# a row failed, 77 when there is no Xvfb.
set -uo pipefail

exe=$(realpath "$1")
recorder=$(realpath "$2")
speed=${3:-quick}
only=${4:-}
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/../smoke/x11-session.sh"
require_tools openbox xdotool import setpriv
source "$here/attacks.sh"

# Permission rows need a user that permission bits bind: root hands them to "nobody".
chmod 755 "$work"
root=0
[ "$(id -u)" -eq 0 ] && root=1
# No sound server: a stray connection to another test's server would make rows depend on it.
export PULSE_SERVER=unix:/nonexistent/tavrin-attack-no-server

display_pid=""
# A display and window manager of our own, started again after a row killed them.
ensure_display() {
  if [ -n "$display_pid" ] && kill -0 "$display_pid" 2>/dev/null; then return; fi
  start_display
  display_pid=${pids[-1]}
  start_wm
}

# ---- One row's program folder, working folder and record ------------------------------------

# new_row N: a fresh folder for row N with a copy of the program (hard-linked where it can be).
new_row() {
  row="$work/row$1"
  rm -rf "$row"
  mkdir -p "$row/cwd"
  prog="$row/program"
  ini="$prog/set.ini"
  messages="$row/messages"
  : >"$messages"
  # The recorder appends here from whichever user the row runs as.
  export TAVRIN_ATTACK_MESSAGES="$row/boxes"
  : >"$TAVRIN_ATTACK_MESSAGES"
  chmod 666 "$TAVRIN_ATTACK_MESSAGES"
  boxes_seen=0
}

# place_program: the executable and its wave folder into $prog (a setup may have moved $prog).
place_program() {
  mkdir -p "$prog"
  ln "$exe" "$prog/tavrin" 2>/dev/null || cp "$exe" "$prog/tavrin"
  [ -d "$(dirname "$exe")/wave" ] && cp -r "$(dirname "$exe")/wave" "$prog/"
  ini="$prog/set.ini"
  chmod 755 "$row" "$prog" "$row/cwd"
}

# What a path is, without reading a large file: type, size, inode, modification time, link
# target, and the bytes' checksum of a file small enough to read.
snapshot() {
  local p=$1
  if [ ! -e "$p" ] && [ ! -L "$p" ]; then echo "absent"; return; fi
  stat -c '%F|%s|%i|%.9Y' "$p"
  [ -L "$p" ] && readlink "$p"
  if [ -f "$p" ] && [ ! -L "$p" ] && [ -r "$p" ] && [ "$(stat -c %s "$p")" -lt 100000000 ]; then md5sum <"$p"; fi
  [ -d "$p" ] && [ ! -L "$p" ] && ls -la --time-style=+%s.%N "$p" | tail -n +2
  return 0
}

# ---- Running the program ---------------------------------------------------------------------

# How the row runs the program: "me", "nobody" (root gives itself up), "noproc" (in a mount
# namespace without /proc), "fsize" (a file size limit of 8 KiB, as on a full disk), "eio" (under
# strace, which makes every read of set.ini fail), "memcap" (an address-space limit of 2 GiB).
runner_for() {
  case $1 in
    me) runner=() ;;
    nobody)
      if [ $root -eq 1 ]; then runner=(setpriv --reuid=65534 --regid=65534 --clear-groups); else runner=(); fi ;;
    noproc)
      runner=(unshare --mount --propagation private sh -c 'umount -l /proc && exec "$0"') ;;
    fsize)
      # The limit is in KiB blocks; an ignored SIGXFSZ stays ignored across exec, so a write past
      # the limit fails with an error as on a full disk instead of killing the program.
      runner=(bash -c 'trap "" XFSZ; ulimit -f 8; exec "$0"') ;;
    eio)
      # Only the reads of set.ini stop the program (seccomp), so it runs at its usual pace.
      runner=(strace -f --seccomp-bpf -qq -o /dev/null -P "$ini" -e trace=pread64 -e inject=pread64:error=EIO) ;;
    memcap)
      runner=(bash -c 'ulimit -v 2097152; exec "$0"') ;;
  esac
}

# Whether the row's runner can work here; prints why not.
runner_missing() {
  case $1 in
    noproc)
      unshare --mount --propagation private sh -c 'umount -l /proc' 2>/dev/null ||
        { echo "no mount namespace for this user"; return 0; } ;;
    eio)
      strace -f --seccomp-bpf -qq -o /dev/null -e trace=pread64 true 2>/dev/null ||
        { echo "strace cannot trace here"; return 0; } ;;
  esac
  return 1
}

launch() {
  (cd "$row/cwd" && LD_PRELOAD=$recorder exec "${runner[@]}" "$prog/tavrin") >"$row/log" 2>&1 &
  prog_pid=$!
  pids+=($prog_pid)
}

main_window() { xdotool search --onlyvisible --name '^Tavrin- V1\.1$' 2>/dev/null | head -n1; }
message_box() { xdotool search --onlyvisible --name '^(Tavrin|提示)$' 2>/dev/null | head -n1; }
alive() { kill -0 "$prog_pid" 2>/dev/null; }

# answer_box PHASE BOX: the box's text (the recorder wrote it as the box opened) into the row's
# record, then OK.
answer_box() {
  local phase=$1 box=$2 text
  for _ in $(seq 40); do
    [ "$(wc -l <"$TAVRIN_ATTACK_MESSAGES")" -gt $boxes_seen ] && break
    sleep 0.05
  done
  boxes_seen=$((boxes_seen + 1))
  text=$(sed -n "${boxes_seen}p" "$TAVRIN_ATTACK_MESSAGES" | cut -f2-)
  printf '%s\t%s\n' "$phase" "${text:-(unread)}" >>"$messages"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 40); do [ "$(message_box)" = "$box" ] || break; sleep 0.05; done
}

# start_phase: waits for the main window, answering the boxes the start-up shows; a box may also
# come just after the window maps. False when no window came.
start_phase() {
  wid=""
  local box since="" deadline=$((${EPOCHREALTIME/./} + 15000000))
  while [ "${EPOCHREALTIME/./}" -lt $deadline ]; do
    alive || return 1
    box=$(message_box)
    if [ -n "$box" ]; then answer_box start "$box"; since=""; continue; fi
    [ -z "$wid" ] && wid=$(main_window)
    if [ -n "$wid" ]; then
      [ -z "$since" ] && since=${EPOCHREALTIME/./}
      # Half a second without a box after the window mapped.
      [ $((${EPOCHREALTIME/./} - since)) -ge 500000 ] && return 0
    fi
    sleep 0.05
  done
  return 1
}

# close_phase: closes the window as the window manager's close does, answering the boxes the
# close shows; false when the program did not end.
close_phase() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool key alt+F4
  local box
  for _ in $(seq 200); do
    alive || return 0
    box=$(message_box)
    [ -n "$box" ] && answer_box close "$box"
    sleep 0.05
  done
  return 1
}

# counts: F1 starts the countdown, seen as the window's picture changing.
counts() {
  local before after
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  before=$(import -window "$wid" rgb:- 2>/dev/null | md5sum)
  xdotool key F1
  for _ in $(seq 30); do
    after=$(import -window "$wid" rgb:- 2>/dev/null | md5sum)
    [ "$after" != "$before" ] && return 0
    sleep 0.1
  done
  return 1
}

finish() {
  wait "$prog_pid" 2>/dev/null
  status=$?
}

# One run of the row: start, optionally count, end as the row says. Sets `status`; false with
# `why` when the program did not behave.
run_once() {
  local end=$1 want_count=$2
  status=""
  launch
  start_phase || { why="no window (program $(alive && echo running || echo ended))"; stop_program; return 1; }
  if [ "$want_count" = 1 ] && ! counts; then why="F1 did not start the countdown"; stop_program; return 1; fi
  case $end in
    close)
      close_phase || { why="the close did not end the program"; stop_program; return 1; }
      finish ;;
    xkill)
      kill "$display_pid"
      wait "$display_pid" 2>/dev/null
      display_pid=""
      for _ in $(seq 200); do alive || break; sleep 0.05; done
      alive && { why="still running 10 s after the X server died"; stop_program; return 1; }
      finish
      ensure_display ;;
  esac
  return 0
}

# sigkill_rounds N: N runs each killed at a random moment just after the close began; the file
# must be whole after every one.
sigkill_rounds() {
  local n=$1 i delay
  for ((i = 0; i < n; i++)); do
    launch
    start_phase || { why="round $i: no window"; stop_program; return 1; }
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    delay=$(printf '0.%03d' $((RANDOM % 40)))
    xdotool key alt+F4
    sleep "$delay"
    kill -KILL "$prog_pid" 2>/dev/null
    finish
    check_ini_whole || { why="round $i (killed ${delay}s into the close): $why"; return 1; }
  done
  # A clean run afterwards saves and removes what killed writers left.
  run_once close 0
}

# ---- Expectations ----------------------------------------------------------------------------

# Every key the close writes, in its order.
SAVED_KEYS=(formwidth formheight labelfontsize labelfontname labelfontcolor labelfontonecolor backcolor)

# has_saved FILE: every key the close writes, once each.
has_saved() {
  local key
  for key in "${SAVED_KEYS[@]}"; do
    [ "$(grep -ac "^$key=" "$1" 2>/dev/null)" = 1 ] || { why="$1 lacks $key="; return 1; }
  done
}

# The old file, or the old file after the first of the close's writes: each key is a write of its
# own, so a close killed half-way leaves the keys written so far, in order, and no broken line.
check_ini_whole() {
  [ "$(snapshot "$ini")" = "$ini_before" ] && return 0
  local key line written=0 missing=0
  for key in "${SAVED_KEYS[@]}"; do
    case $(grep -ac "^$key=" "$ini") in
      0) missing=1 ;;
      1) [ $missing = 0 ] || { why="$key was written after an earlier key was not"; return 1; }; written=$((written + 1)) ;;
      *) why="$key is there twice"; return 1 ;;
    esac
  done
  while IFS= read -r line; do
    grep -qaxF -- "$line" "$row/ini.old" 2>/dev/null && continue
    [[ $line =~ ^(formwidth|formheight|labelfontsize|labelfontname|labelfontcolor|labelfontonecolor|backcolor)= ]] && continue
    why="a line that is neither old nor written: $line"
    return 1
  done <"$ini"
  [ $written -gt 0 ] || { why="set.ini changed but holds no written key"; return 1; }
}

# messages_in PHASE: the texts the phase showed, one a line.
messages_in() { awk -F'\t' -v p="$1" '$1 == p { print $2 }' "$messages"; }

# check WORD=VALUE: one expectation of the row; false with `why`.
check() {
  local key=${1%%=*} value=${1#*=} got
  value=${value//%INI%/$ini}
  case $key in
    start | close)
      got=$(messages_in "$key")
      if [ "$value" = none ]; then
        [ -z "$got" ] || { why="$key showed: $got"; return 1; }
      else
        [ "$(printf '%s\n' "$got" | grep -c .)" = 1 ] || { why="$key showed $(printf '%s\n' "$got" | grep -c .) messages: ${got:-none}"; return 1; }
        # shellcheck disable=SC2053 # the expected text is a pattern
        [[ "$got" == $value ]] || { why="$key showed: $got"; return 1; }
      fi ;;
    exit)
      [ "$status" = "$value" ] || { why="exit status $status, expected $value"; return 1; } ;;
    ini)
      case $value in
        kept) [ "$(snapshot "$ini")" = "$ini_before" ] || { why="set.ini changed: $(snapshot "$ini" | head -n1)"; return 1; } ;;
        saved) has_saved "$ini" || return 1 ;;
        whole) check_ini_whole || return 1 ;;
        old-bytes-first)
          cmp -s -n "$(stat -c %s "$row/ini.old")" "$row/ini.old" "$ini" || { why="the old bytes are not at the start of set.ini"; return 1; } ;;
      esac ;;
    link)
      [ -L "$ini" ] && [ "$(readlink "$ini")" = "$value" ] || { why="set.ini is no longer a link to $value"; return 1; } ;;
    made)
      [ -f "$prog/$value" ] && [ ! -L "$prog/$value" ] || { why="$value was not created"; return 1; }
      has_saved "$prog/$value" || return 1
      # The mode a new file gets under the umask the program ran with.
      [ "$(stat -c %a "$prog/$value")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
        { why="$value has mode $(stat -c %a "$prog/$value")"; return 1; } ;;
    absent)
      [ ! -e "$prog/$value" ] && [ ! -L "$prog/$value" ] || { why="$value exists"; return 1; } ;;
    temps)
      [ -z "$(find "$(dirname "$(realpath -m "$ini")")" -maxdepth 1 -name 'set.ini.tmp-*' 2>/dev/null)" ] || { why="temporary files left"; return 1; } ;;
    *) why="unknown expectation $key"; return 1 ;;
  esac
}

# ---- The table ------------------------------------------------------------------------------

ensure_display
results=()
failed=0
n=0
while IFS='|' read -r name rspeed as setup end expected; do
  # read with the usual IFS drops the blanks around a field.
  read -r name <<<"$name"
  [ -z "$name" ] || [[ $name == \#* ]] && continue
  read -r rspeed <<<"$rspeed"
  read -r as <<<"$as"
  read -r setup <<<"$setup"
  read -r end <<<"$end"
  read -r expected <<<"$expected"
  n=$((n + 1))
  [ -n "$only" ] && [[ $name != *$only* ]] && continue
  [ "$speed" = quick ] && [ "$rspeed" != quick ] && continue

  new_row "$n"
  why="" skip="" status="" row_cleanup=""
  verdict=PASS
  if missing=$(runner_missing "$as"); then
    verdict=SKIP why=$missing
  else
    runner_for "$as"
    place_program
    "$setup"
    if [ -n "$skip" ]; then
      verdict=SKIP why=$skip
    else
      ini_before=$(snapshot "$ini")
      [ -f "$ini" ] && [ ! -L "$ini" ] && [ "$(stat -c %s "$ini")" -lt 100000000 ] && cp -p "$ini" "$row/ini.old" 2>/dev/null
      want_count=0
      [[ ";${expected// /};" == *";counts;"* ]] && want_count=1
      case $end in
        sigkill-close) sigkill_rounds 20 || verdict=FAIL ;;
        *) run_once "$end" "$want_count" || verdict=FAIL ;;
      esac
      if [ $verdict = PASS ]; then
        IFS=';' read -ra checks <<<"$expected"
        for c in "${checks[@]}"; do
          read -r c <<<"$c"
          [ -z "$c" ] || [ "$c" = counts ] && continue
          check "$c" || { verdict=FAIL; break; }
        done
      fi
      # Wherever the program was started from, it wrote nothing there.
      [ $verdict = PASS ] && [ -n "$(ls -A "$row/cwd")" ] && { verdict=FAIL why="wrote into its working folder: $(ls -A "$row/cwd")"; }
    fi
  fi
  seen=$(awk -F'\t' '{ printf "%s%s: %s", (NR > 1 ? "; " : ""), $1, $2 }' "$messages" 2>/dev/null)
  results+=("$verdict|$name|${status:-}|${seen:-no message}|$why")
  [ $verdict = FAIL ] && { failed=1; echo "FAIL: $name: $why"; sed 's/^/  program: /' "$row/log" 2>/dev/null | tail -n 5; }
  [ -n "$row_cleanup" ] && eval "$row_cleanup"
  chmod -R u+rwX "$row" 2>/dev/null
  rm -rf "$row" 2>/dev/null
done <<<"$ATTACKS"

echo
printf '%-4s | %-58s | %-4s | %s\n' "" "attack" "exit" "messages seen, and why a row failed or was skipped"
for r in "${results[@]}"; do
  IFS='|' read -r v name st seen why <<<"$r"
  [ -n "$why" ] && seen="$seen; $why"
  printf '%-4s | %-58s | %-4s | %s\n' "$v" "$name" "$st" "${seen//$work/}"
done
exit $failed
