#!/bin/bash
# The countdown's keys in set.ini (the length "time", the reminder "oneover", the LED choice
# "showled") are named in core/CountdownKeys.cpp alone: the countdown, the time dialog and the
# benchmarks read and write them through it. The tests and the fuzz targets' dictionaries aside.
# Usage: countdown_keys_have_one_home.sh <source dir>
set -u
src=$1
found=$(find "$src" \( -path "$src/.git" -o -path "$src/build*" -o -path "$src/tests" -o -path "$src/fuzz" \) -prune \
    -o -type f \( -name '*.h' -o -name '*.cpp' \) -print \
    | grep -v "^$src/core/CountdownKeys.cpp$" \
    | xargs grep -Hn '"time"\|\btime=\|oneover\|showled')
[ -z "$found" ] || { echo "the countdown's keys named outside core/CountdownKeys.cpp:"; echo "$found"; exit 1; }
