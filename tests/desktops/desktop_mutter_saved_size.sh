#!/usr/bin/env bash
# Under GNOME's window manager (mutter), which gives the frame's place to the client when the
# frame goes, the size 退出 saves is still the framed window's outer size: borderless, a drag by
# the digits and 退出 save the size the run started with, also with the frame back on before 退出.
# Runs in a copy of the program folder so the build's own set.ini is never touched.
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/x11-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/window-actions.sh"
require_tools mutter xdotool xwininfo xprop import convert
copy_program
start_display
start_wm mutter

gadget_run 473x149 borderless "run 1"
gadget_run 473x149 framed "run 2, frame back on"

echo "PASS"
