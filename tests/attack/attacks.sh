# Hostile files and places for the real program, and what it must do with each; run-attacks.sh
# reads the table and sources the setups.
#
# Columns, separated by "|":
#   attack     what the row does (unique)
#   speed      quick rows run in make test; all rows in make attack
#   as         me; nobody (a user bound by permission bits: root gives itself up); noproc (a mount
#              namespace without /proc); fsize (writes past 8 KiB fail, as on a full disk); eio (every
#              read of set.ini's bytes fails with EIO, as on a bad sector: strace injects it); memcap
#              (2 GiB of address space, so a runaway read fails instead of filling the machine)
#   setup      a function below; it finds the program placed in $prog (set.ini is $ini, the row's
#              scratch folder $row), may set `skip` with a reason, and `row_cleanup` to a command
#   end        close (the window manager's close, answering each message box with OK);
#              xkill (the X server dies); sigkill-close (20 runs killed at random moments of the
#              close, set.ini whole after each, then one clean close)
#   expected   ";"-separated: counts (F1 starts the countdown); start=TEXT, close=TEXT (the one
#              message shown then, a pattern; %INI% is set.ini's full path) or none; ini=kept (not
#              changed at all), saved (every key the close writes), whole (kept, or the close's
#              writes begun in order), old-bytes-first; link=TARGET (still that link); made=PATH (created and saved, with a
#              new file's permissions); absent=PATH; temps=none (no temporary file left); exit=N.
# Every row also checks that nothing was written into the working folder. Rows run with no sound
# server (PULSE_SERVER leads nowhere); a row that needs one starts its own in its setup.
ATTACKS=$(cat <<'TABLE'
# attack                                             | speed | as     | setup                   | end           | expected
no set.ini (the control)                             | quick | me     | ini_none                | close         | counts; start=none; close=none; ini=saved; temps=none
garbage: every byte value, no section                | quick | me     | ini_every_byte          | close         | counts; start=none; close=none; ini=old-bytes-first; ini=saved
NUL bytes in the section and the values              | quick | me     | ini_nul_bytes           | close         | counts; start=none; close=none; ini=saved
a FIFO                                               | quick | me     | ini_fifo                | close         | counts; start=none; close=Unable to write to %INI%.; ini=kept
a folder                                             | quick | me     | ini_folder              | close         | start=none; close=Unable to write to %INI%.; ini=kept
a link to /dev/null                                  | quick | me     | ini_dev_null            | close         | start=none; close=Unable to write to %INI%.; ini=kept
a symlink loop                                       | quick | me     | ini_loop                | close         | start=none; close=Unable to write to %INI%.; ini=kept
a dangling link, as a dotfile manager leaves it      | quick | me     | ini_dangling            | close         | start=none; close=none; link=dotfiles/tavrin.ini; made=dotfiles/tavrin.ini
a dangling chain of relative links                   | quick | me     | ini_dangling_chain      | close         | close=none; link=store/a; made=store/final.ini
a dangling link into a folder that is not there      | quick | me     | ini_dangling_no_folder  | close         | close=Unable to write to %INI%.; link=missing/set.ini; absent=missing
another user's link in a shared program folder       | quick | me     | ini_planted_link        | close         | start=none; close=Unable to write to %INI%.; link=profile; absent=profile
a read-only file                                     | quick | nobody | ini_read_only           | close         | start=none; close=Unable to write to %INI%.; ini=kept
every read of set.ini fails (EIO)                    | quick | eio    | ini_other_lines         | close         | start=none; close=Unable to write to %INI%.; ini=kept
a read-only folder, set.ini writable                 | quick | nobody | folder_read_only        | close         | close=none; ini=saved; temps=none
a read-only folder without set.ini                   | quick | nobody | folder_read_only_empty  | close         | close=Unable to write to %INI%.; absent=set.ini
an unreadable file                                   | quick | nobody | ini_unreadable          | close         | start=none; close=Unable to write to %INI%.; ini=kept
an immutable file                                    | all   | me     | ini_immutable           | close         | close=Unable to write to %INI%.; ini=kept
a full disk (a file size limit)                      | quick | fsize  | ini_large_comment       | close         | close=Unable to write to %INI%.; ini=kept; temps=none
a full disk (a tmpfs with no room left)              | all   | me     | tmpfs_full              | close         | close=Unable to write to %INI%.; ini=kept; temps=none
no inodes left (a tmpfs)                             | all   | me     | tmpfs_no_inodes         | close         | close=Unable to write to %INI%.; ini=kept; temps=none
a 64 GiB sparse file                                 | quick | me     | ini_huge                | close         | counts; start=%INI% is 64.0 GiB, more than the 128 MiB a settings file may have*; close=none; ini=kept
killed by SIGKILL at random moments of the close     | all   | me     | ini_time_only           | sigkill-close | ini=saved; temps=none
the X server killed                                  | all   | me     | ini_time_only           | xkill         | ini=kept; exit=1
no /proc                                             | quick | noproc | ini_none                | close         | start=none; close=none; ini=saved
markup naming /dev/zero as an image in a value        | quick | memcap | ini_html_image          | close         | start='<img src="/dev/zero">' is not a valid integer value.; close=none; ini=saved
a program folder named in GBK bytes                  | quick | me     | folder_gbk              | close         | start=none; close=none; ini=saved
no /proc, a program folder named in GBK bytes        | quick | noproc | folder_gbk              | close         | start=none; close=none; ini=saved
# ---- Cue files: a setup puts files into "$prog/wave"; F1 plays start.wav, so "counts" shows the
# ---- program going on. Hostile cue headers, whose outcome is a sound, are in
# ---- tests/smoke/smoke_hostile_cues.py, which records what plays.
start.wav a FIFO                                     | quick | me     | cue_start_fifo          | close         | counts; start=none; close=none; ini=saved
# ---- The sound module, loaded at the first cue.
tavrin-sound.so a FIFO                               | quick | me     | module_fifo             | close         | counts; start=none; close=none; ini=saved
TABLE
)

# A file the close has keys to add to.
ini_time_only() { printf '[set]\r\ntime=5\r\n' >"$ini"; }

ini_none() { :; }

# Lines the close does not write: a close that took a failed read for a short file lost them.
ini_other_lines() { printf '[set]\r\ntime=45\r\n; mine\r\noneover=7\r\n[other]\r\nx=1\r\n' >"$ini"; }

ini_every_byte() {
  local i
  for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done >"$ini"
}

ini_nul_bytes() {
  printf '[se\x00t]\r\n[set]\r\ntime=\x005\r\nformwidth=6\x0000\r\n\x00\x00\x00\r\nlabelfontname=\x00\r\n' >"$ini"
}

ini_fifo() { mkfifo "$ini"; }

ini_folder() {
  mkdir "$ini"
  echo inside >"$ini/inside"
}

ini_dev_null() { ln -s /dev/null "$ini"; }

ini_loop() {
  ln -s set.ini.other "$ini"
  ln -s set.ini "$prog/set.ini.other"
}

ini_dangling() {
  mkdir "$prog/dotfiles"
  ln -s dotfiles/tavrin.ini "$ini"
}

ini_dangling_chain() {
  mkdir -p "$prog/store/deep"
  ln -s store/a "$ini"
  ln -s deep/b "$prog/store/a"
  ln -s ../final.ini "$prog/store/deep/b"
}

ini_dangling_no_folder() { ln -s missing/set.ini "$ini"; }

# A folder all may write to, where another user linked set.ini to a file of theirs to be made.
ini_planted_link() {
  [ "$(id -u)" -eq 0 ] || { skip="a link of another user needs root to make"; return; }
  ln -s profile "$ini"
  chown -h 4242:4242 "$ini"
  chmod 1777 "$prog"
}

# give_to_nobody PATH...: owned by the user the nobody rows run as.
give_to_nobody() {
  [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$@"
  return 0
}

ini_read_only() {
  ini_time_only
  give_to_nobody "$ini"
  chmod 444 "$ini"
}

folder_read_only() {
  printf '[set]\r\n; kept\r\ntime=5\r\n' >"$ini"
  give_to_nobody "$ini" "$prog"
  chmod 555 "$prog"
}

folder_read_only_empty() {
  give_to_nobody "$prog"
  chmod 555 "$prog"
}

ini_unreadable() {
  ini_time_only
  give_to_nobody "$ini"
  chmod 000 "$ini"
}

ini_immutable() {
  ini_time_only
  command -v chattr >/dev/null && chattr +i "$ini" 2>/dev/null || { skip="chattr +i is refused here (needs root and ext4)"; return; }
  row_cleanup='chattr -i "$ini"'
}

ini_large_comment() {
  { printf '[set]\r\n; '; head -c 20000 /dev/zero | tr '\0' c; printf '\r\ntime=5\r\n'; } >"$ini"
}

# tmpfs_program OPTIONS: the program folder moved onto a tmpfs of its own, with a set.ini on it.
tmpfs_program() {
  [ "$(id -u)" -eq 0 ] || { skip="mounting a tmpfs needs root"; return 1; }
  mkdir "$row/disk"
  mount -t tmpfs -o "$1" tavrin-attack "$row/disk" 2>/dev/null || { skip="tmpfs cannot be mounted here"; return 1; }
  row_cleanup='umount "$row/disk"'
  cp -r "$prog" "$row/disk/program" || { skip="the program does not fit"; return 1; }
  rm -rf "$prog"
  prog="$row/disk/program"
  ini="$prog/set.ini"
  ini_time_only
}

tmpfs_full() {
  tmpfs_program "size=$(($(du -sk "$prog" | cut -f1) + 2048))k" || return
  dd if=/dev/zero of="$row/disk/filler" bs=4k 2>/dev/null
  return 0
}

tmpfs_no_inodes() {
  tmpfs_program "size=64m,nr_inodes=$(($(find "$prog" | wc -l) + 40))" || return
  local i=0
  while : >"$row/disk/f$i" 2>/dev/null; do i=$((i + 1)); done
}

# A message box that read its text as HTML would load the image, reading /dev/zero for ever.
ini_html_image() { printf '[set]\r\nbackcolor=<img src="/dev/zero">\r\n' >"$ini"; }

ini_huge() {
  ini_time_only
  truncate -s 64G "$ini"
}

folder_gbk() {
  local gbk="$row/"$'\xbc\xc6\xca\xb1\xc6\xf7'
  mv "$prog" "$gbk"
  prog=$gbk
  ini="$prog/set.ini"
}

cue_start_fifo() {
  mkdir -p "$prog/wave"
  rm -f "$prog/wave/start.wav"
  mkfifo "$prog/wave/start.wav"
}

# The dynamic loader would wait in the FIFO's open, holding a lock the close and the exit need.
module_fifo() { mkfifo "$prog/tavrin-sound.so"; }
