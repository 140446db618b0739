#!/usr/bin/env bash
# The command line with no display at all: --help and -V answer on standard output with status 0,
# a bad argument answers on standard error with status 2, and none of them opens a display or
# creates, changes or adds a file in the program's folder (set.ini above all).
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
copy_program

# run ARG...: the copied program from /, its status, standard output and standard error kept.
run() {
  status=0
  (cd / && timeout 20 "$prog/tavrin" "$@") >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 124 ] || fail "tavrin $* did not end"
}

# expect_answer STATUS STREAM PATTERN ARG...: the status, PATTERN (a grep -E) on STREAM and
# nothing at all on the other stream.
expect_answer() {
  local want=$1 stream=$2 pattern=$3 other
  shift 3
  run "$@"
  [ "$stream" = out ] && other=err || other=out
  [ "$status" -eq "$want" ] || fail "tavrin $* exited $status, not $want; stderr: $(cat "$work/err")"
  grep -Eq "$pattern" "$work/$stream" || fail "tavrin $*: std$stream lacks /$pattern/: $(cat "$work/$stream")"
  [ ! -s "$work/$other" ] || fail "tavrin $*: std$other is not empty: $(cat "$work/$other")"
}

# A bad argument: exactly its line, naming it, then the hint to --help.
expect_refusal() {
  local named=$1
  shift
  expect_answer 2 err "“${named}”" "$@"
  [ "$(wc -l <"$work/err")" -eq 2 ] || fail "tavrin $*: not two lines on stderr: $(cat "$work/err")"
  sed -n 2p "$work/err" | grep -q -- "tavrin --help" || fail "tavrin $*: no hint to --help: $(cat "$work/err")"
}

every_answer() {
  expect_answer 0 out '^用法：tavrin ' --help
  expect_answer 0 out '^用法：tavrin ' -h
  expect_answer 0 out '^用法：tavrin ' -platform xcb --help
  expect_answer 0 out '^Tavrin [0-9]+(\.[0-9]+)+$' -V
  expect_answer 0 out '^Tavrin [0-9]+(\.[0-9]+)+$' --version
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "--version printed more than one line"
  expect_refusal --bogus --bogus
  expect_refusal 0 0
  expect_refusal 100:00 100:00
  expect_refusal abc 25m --reminder abc
}

# No set.ini: none appears, nor any other file.
listing() { (cd "$prog" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
every_answer
[ ! -e "$prog/set.ini" ] || fail "set.ini was created"
[ "$(listing)" = "$before" ] || fail "the program folder changed: $(diff <(echo "$before") <(listing))"

# A set.ini of the user's: left byte for byte and untouched.
printf '[set]\r\ntime=77\r\noneover=5\r\n' >"$prog/set.ini"
cp -p "$prog/set.ini" "$work/set.ini.before"
before=$(listing)
every_answer
cmp -s "$prog/set.ini" "$work/set.ini.before" || fail "set.ini changed"
[ "$(listing)" = "$before" ] || fail "the program folder changed: $(diff <(echo "$before") <(listing))"

echo "PASS: --help, -V and bad arguments answer with no display and leave set.ini alone"
