#!/bin/bash
# The layers include only downward: core/ includes nothing of platform/ or ui/, platform/ nothing
# of ui/, and ui/ is a tree: the main window over its dialogs over their widgets. The program's
# entry (app/) stands above ui/ with the benchmarks (bench/) beside it: nothing below includes
# either, nothing but bench/ includes bench/, nothing but tests/ includes tests/ (whose support/
# headers the tests find by their include path), and no folder compiles another folder's source
# file into its own target. sound/ includes nothing outside itself (core/ neither).
# Usage: includes_point_downward.sh <source dir>
set -u
src=$(cd "$1" && pwd -P) || exit 1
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

# Every source file, relative to the top: in the folders that have their own CMakeLists.txt (a
# build folder has none). A quoted include is found beside the including file, from the top of
# the tree, or from tests/ (the tests' include path); one found nowhere is a generated file.
cd "$src" || exit 1
while read -r f; do
    own=${f%%/*}
    while read -r name; do
        if [ -f "${f%/*}/$name" ]; then path=${f%/*}/$name
        elif [ -f "$name" ]; then path=$name
        elif [ -f "tests/$name" ]; then path=tests/$name
        else continue
        fi
        [[ $path == *..* ]] && path=$(realpath -m --relative-to=. "$path")
        folder=${path%%/*}
        [ "$folder" != "$own" ] || continue
        case $folder in
            bench | tests) fault "$f includes $name from $folder/" ;;
            *) [ "$own" = sound ] && fault "$f includes $name from $folder/: sound/ stands alone" ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done < <(for dir in */; do
    [ -f "$dir/CMakeLists.txt" ] && find "${dir%/}" \( -name '*.h' -o -name '*.cpp' \) -type f
done)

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
