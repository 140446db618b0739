#!/bin/bash
# The layers include only downward: core/ includes nothing of platform/ or ui/, platform/ nothing
# of ui/, and ui/ is a tree: the main window over its dialogs over their widgets.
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
    grep -Hn '#include "\(platform\|ui\)/' "$f" | while read -r line; do echo "core reaches up: $line"; done
done | grep . && faults=$((faults + 1))
for f in "$src"/platform/*.h "$src"/platform/*.cpp; do
    grep -Hn '#include "ui/' "$f" | while read -r line; do echo "platform reaches up: $line"; done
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

[ "$faults" -eq 0 ]
