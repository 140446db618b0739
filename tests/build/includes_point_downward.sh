#!/bin/bash
# The layers include only downward: core/ includes nothing of platform/ or ui/, platform/ nothing
# of ui/, and ui/ is a tree: the main window over its dialogs over their widgets. The program's
# entry (app/) stands above ui/ with the benchmarks (bench/) beside it: nothing below includes
# either, nothing but bench/ includes bench/, nothing but tests/ includes tests/, and no folder
# compiles another folder's source file into its own target.
# Usage: includes_point_downward.sh <source dir>
set -u
src=$1
faults=0

fault() {
    echo "$1"
    faults=$((faults + 1))
}

# core/ and platform/ name what they include by folder.
for f in "$src"/core/*.h "$src"/core/*.cpp; do
    grep -Hn '#include "\(platform\|ui\|app\|bench\)/' "$f" | while read -r line; do echo "core reaches up: $line"; done
done | grep . && faults=$((faults + 1))
for f in "$src"/platform/*.h "$src"/platform/*.cpp; do
    grep -Hn '#include "\(ui\|app\|bench\)/' "$f" | while read -r line; do echo "platform reaches up: $line"; done
done | grep . && faults=$((faults + 1))

# Within ui/: 3 the main window, 2 the dialogs, 1 the widgets they are made of.
level() {
    case "$1" in
        MainWindow*) echo 3 ;;
        TimeDialog* | FontDialog*) echo 2 ;;
        *) echo 1 ;;
    esac
}
for f in "$src"/ui/*.h "$src"/ui/*.cpp; do
    name=$(basename "$f")
    stem=${name%.*}
    own=$(level "$name")
    for included in $(sed -n 's/^#include "\([^"/]*\)"$/\1/p' "$f"); do
        # A file's own header, and the main window's header in the files that hold its commands.
        [[ $stem == "${included%.h}"* ]] && continue
        if [ "$(level "$included")" -ge "$own" ]; then
            fault "ui/$name includes $included, which is not below it"
        fi
    done
done
for f in "$src"/ui/*.h "$src"/ui/*.cpp; do
    grep -Hn '#include "\(app\|bench\)/' "$f" | while read -r line; do echo "ui reaches up: $line"; done
done | grep . && faults=$((faults + 1))

# Sources outside tests/ and build folders, by their top folder.
sources() {
    find "$src" \( -path "$src/.git" -o -path "$src/build*" -o -path "$src/tests" \) -prune \
        -o -type f \( -name '*.h' -o -name '*.cpp' \) -print
}
sources | xargs grep -Hn '#include "bench/' | grep -v "^$src/bench/" | while read -r line; do
    echo "includes the benchmarks: $line"
done | grep . && faults=$((faults + 1))
# The tests' helpers are reached through tests/ on the include path ("support/...").
sources | xargs grep -Hn '#include "\(tests\|support\)/' | while read -r line; do
    echo "includes the tests: $line"
done | grep . && faults=$((faults + 1))
find "$src" \( -path "$src/.git" -o -path "$src/build*" \) -prune -o -name CMakeLists.txt -print \
    | xargs grep -Hn 'SOURCE_DIR}/\.\./[^ )]*\.cpp\|PROJECT_SOURCE_DIR}/[^ )]*\.cpp\|PROJECT_SOURCE_DIR}/tests\b' \
    | grep -v "^$src/tests/" | while read -r line; do
    echo "builds from another folder: $line"
done | grep . && faults=$((faults + 1))

[ "$faults" -eq 0 ]
