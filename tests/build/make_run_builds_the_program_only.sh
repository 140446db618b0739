#!/usr/bin/env bash
# `make run` on a fresh clone compiles the program and its cue sounds, none of the tests and not
# the program with the benchmarks' hooks:
# the build step it would run is asked, as a dry run of every step, what it compiles.
#   make_run_builds_the_program_only.sh <source folder> <configured build folder>
set -euo pipefail
src=$1
build=$2
# The dry run below speaks to make; another generator is not checked.
[ -f "$build/Makefile" ] || { echo "not a Makefile build: skipped"; exit 77; }

# The make-run recipe's build commands, as make would run them for this build folder.
mapfile -t builds < <(make -s -n -C "$src" run BUILD="$build" | grep '^cmake --build ')
[ ${#builds[@]} -gt 0 ] || { echo "make run runs no cmake --build"; exit 1; }

compiled=$(for cmd in "${builds[@]}"; do
  # -B: as if nothing were built yet; -n: print the steps without running them.
  eval "$cmd -- -n -B"
done | grep -o 'Building CXX object [^ "]*' | sed 's/^Building CXX object //' | sort -u)

echo "$compiled" | grep -q '^app/CMakeFiles/tavrin.dir/main.cpp.o$' || { echo "the program is not built"; exit 1; }
echo "$compiled" | grep -q '^tools/CMakeFiles/wavegen.dir/' || { echo "the cue sounds are not made"; exit 1; }
echo "$compiled" | grep -q '^sound/CMakeFiles/tavrin_sound.dir/' || { echo "the sound module is not built"; exit 1; }
if tests=$(echo "$compiled" | grep '^tests/'); then
  echo "make run compiles $(echo "$tests" | wc -l) test units, such as:"
  echo "$tests" | head -5
  exit 1
fi
if echo "$compiled" | grep -q '^bench/'; then
  echo "make run compiles the benchmarks' programs:"
  echo "$compiled" | grep '^bench/' | head -5
  exit 1
fi
echo "make run compiles $(echo "$compiled" | wc -l) units, no test and no benchmark"
