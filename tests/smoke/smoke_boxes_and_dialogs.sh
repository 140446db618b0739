#!/usr/bin/env bash
# The program's message boxes and dialogs under openbox, where the main window stays on top of
# others. Each box (the tick's "设置时间错误。", the 3600 warning, the error report, "Unable to
# write to …", the font dialog's thanks) belongs to the window it comes from, the open dialog or
# else the main window: transient for it, stacked above it and the main window, centred on it,
# focused, and wide enough to show its caption whole. The two dialogs and the boxes have fixed
# frames (no maximising, no resizing, no minimise asked for), a minimise openbox offers anyway
# is undone with the main window, and every window shows the program's icon.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail
# xprop shows the Chinese captions as text, not escapes.
export LC_ALL=C.UTF-8

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-actions.sh"
require_tools openbox xdotool xwininfo xprop import convert
copy_program
# A reminder colour that does not convert: the tick at the reminder fails.
printf '[set]\r\ntime=3\r\noneover=2\r\nlabelfontonecolor=nonsense\r\n' >"$prog/set.ini"
start_display
start_wm
start_program
main=$wid

geometry_of() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# Position in the stacking order, bottom first.
stack_index() { stacking | tr ' ' '\n' | grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
is_active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')" = "$(printf '0x%x' "$1")" ]; }

# The width of the caption openbox draws in a window's title bar: the widest run of near-white
# columns there (the active title's text; the buttons' marks are narrow and apart from it).
title_text_width_now() {
  local x y w h ext l r t b
  read -r x y w h < <(geometry_of "$1")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"$ext"
  import -window root -crop "$((w + l + r))x$((t - 2))+$((x - l))+$((y - t + 1))" +repage txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 && $3 >= 57568 && $4 >= 57568 && $5 >= 57568 {print $1}' | sort -n | uniq |
    awk 'NR == 1 || $1 - prev > 6 {start = $1} {prev = $1; if ($1 - start + 1 > widest) widest = $1 - start + 1} END {print widest + 0}'
}
# The same, once two looks in a row agree: openbox may still be redrawing the title.
title_text_width() {
  local last=-1 now
  for _ in $(seq 30); do
    now=$(title_text_width_now "$1")
    [ "$now" -gt 0 ] && [ "$now" = "$last" ] && break
    last=$now
    sleep 0.1
  done
  echo "$now"
}
# The caption's width in the active main window's wide title bar, for comparison.
declare -A caption_width
measure_caption() {
  local caption=$1
  xprop -id "$main" -format _NET_WM_NAME 8u -set _NET_WM_NAME "$caption"
  wait_for 'xprop -id "$main" _NET_WM_VISIBLE_NAME | grep -qF "= \"$caption\""' "openbox did not take the caption '$caption'"
  caption_width[$caption]=$(title_text_width "$main")
}
xdotool windowactivate --sync "$main"
wait_for 'is_active "$main"' "the main window is not active"
measure_caption "Tavrin"
measure_caption "提示"
xprop -id "$main" -format _NET_WM_NAME 8u -set _NET_WM_NAME "Tavrin- V1.1"

expect_icon() {
  # Read whole first: grep -q would leave xprop writing into a closed pipe.
  local icons
  icons=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep "Icon (")
  case $icons in *"Icon (64 x 64)"*) ;; *) fail "$2 shows no icon of its own: ${icons:-none}" ;; esac
}

# A fixed frame: neither maximising nor resizing offered, minimise not asked for (Motif hints).
expect_fixed_frame() {
  local actions motif
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case $actions in *MAXIMIZE*|*RESIZE*) fail "$2 can be maximised or resized: $actions" ;; esac
  motif=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | cut -d, -f2 | tr -d ' ')
  [ $((motif & 0x18)) -eq 0 ] || fail "$2 asks for minimise or maximise: functions $motif"
}

# Openbox minimises a transient with the window it belongs to; both come straight back.
expect_minimise_undone() {
  local minimised=$1
  xdotool windowminimize "$minimised"
  sleep 0.5
  wait_for 'viewable "$minimised" && viewable "$main"' "$2: minimised, it or the main window stays hidden"
  wait_for '! xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN' "$2: the main window stays hidden"
  wait_for 'is_active "$minimised"' "$2: not active again"
}

# A box of `owner`, captioned `caption`: every rule of the header.
expect_box() {
  local box=$1 owner=$2 caption=$3 what=$4 bx by bw bh ox oy ow oh
  xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$owner")\$" ||
    fail "$what: transient for $(xprop -id "$box" WM_TRANSIENT_FOR), not $(printf '0x%x' "$owner")"
  wait_for '[ "$(stack_index "$box")" -gt "$(stack_index "$owner")" ] && [ "$(stack_index "$box")" -gt "$(stack_index "$main")" ]' \
    "$what: stacked below its owner or the main window: $(stacking)"
  wait_for 'is_active "$box"' "$what: does not take the focus"
  read -r bx by bw bh < <(geometry_of "$box")
  read -r ox oy ow oh < <(geometry_of "$owner")
  local dx=$(((bx + bw / 2) - (ox + ow / 2))) dy=$(((by + bh / 2) - (oy + oh / 2)))
  [ ${dx#-} -le 1 ] && [ ${dy#-} -le 1 ] || fail "$what: centred $dx,$dy off its owner's centre"
  local shown
  shown=$(title_text_width "$box")
  [ "$shown" = "${caption_width[$caption]}" ] ||
    fail "$what: the caption '$caption' shows $shown px wide, whole it is ${caption_width[$caption]} px"
  expect_fixed_frame "$box" "$what"
  expect_icon "$box" "$what"
}

# A dialog of the main window: transient for it, a dialog, above it, with a fixed frame and the icon.
expect_dialog() {
  local dialog=$1 what=$2
  xprop -id "$dialog" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")\$" || fail "$what is not transient for the main window"
  xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG" || fail "$what is no dialog"
  wait_for '[ "$(stack_index "$dialog")" -gt "$(stack_index "$main")" ]' "$what is below the main window"
  expect_fixed_frame "$dialog" "$what"
  expect_icon "$dialog" "$what"
}

close_box() {
  local box=$1
  xdotool windowactivate --sync "$box" key Return
  wait_for '! viewable "$box"' "a box did not close"
}

expect_icon "$main" "the main window"

# --- The reminder tick fails while the main window counts: its box belongs to the main window.
xdotool windowactivate --sync "$main"
xdotool key F1
await_window "^Tavrin$" "$main"
box=$found
expect_box "$box" "$main" "Tavrin" "设置时间错误。"
expect_minimise_undone "$box" "设置时间错误。"
close_box "$box"

# --- The time dialog, and its boxes above it.
menu_item $SET_TIME
await_window "^设置时间$" "$main"
dialog=$found
expect_dialog "$dialog" "the time dialog"
expect_minimise_undone "$dialog" "the time dialog"

# The focus starts in the length field: 4000 and leaving it warns.
xdotool key ctrl+a type 4000
xdotool key Tab
await_window "^提示$" "$main" "$dialog"
box=$found
expect_box "$box" "$dialog" "提示" "the 3600 warning"
close_box "$box"

# An empty length left: the error report.
xdotool windowactivate --sync "$dialog"
xdotool key shift+Tab ctrl+a BackSpace Tab
await_window "^Tavrin$" "$main" "$dialog"
box=$found
expect_box "$box" "$dialog" "Tavrin" "the error report"
close_box "$box"

# 确定 with set.ini read-only: "Unable to write to …" over the dialog, which stays open.
chmod a-w "$prog/set.ini"
xdotool mousemove --window "$dialog" 106 147 click 1
await_window "^Tavrin$" "$main" "$dialog"
box=$found
expect_box "$box" "$dialog" "Tavrin" "Unable to write to (time dialog)"
close_box "$box"
viewable "$dialog" || fail "the time dialog closed after a refused write"
xdotool mousemove --window "$dialog" 186 147 click 1
wait_for '! viewable "$dialog"' "取消 did not close the time dialog"

# --- 退出 with set.ini read-only: "Unable to write to …" over the main window, then the end.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 60 40 click 3
wait_for 'other_window_mapped' "the context menu did not open"
sleep 0.3
xdotool key Up Return
await_window "^Tavrin$" "$main"
box=$found
expect_box "$box" "$main" "Tavrin" "Unable to write to (exit)"
close_box "$box"
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end after the refused write at exit"

# --- A second run, with the reminder colour mended (the font dialog would report it).
chmod u+w "$prog/set.ini"
printf '[set]\r\ntime=3\r\n' >"$prog/set.ini"
start_program
main=$wid
# The font dialog; a double-click on its free area thanks above it.
menu_item $SET_FONT
await_window "^字体设置$" "$main"
dialog=$found
expect_dialog "$dialog" "the font dialog"
xdotool mousemove --window "$dialog" 500 300 click --repeat 2 --delay 80 1
await_window "^提示$" "$main" "$dialog"
box=$found
expect_box "$box" "$dialog" "提示" "the thanks"
close_box "$box"
xdotool mousemove --window "$dialog" 336 305 click 1
wait_for '! viewable "$dialog"' "取消 did not close the font dialog"

exit_through_menu

echo "PASS"
