#!/bin/sh
# SPDX-License-Identifier: MIT
# Records, on purpose, the reference outputs the tests compare against: the
# core check's exact trace (tests/reference/core_check.txt) and the headless
# pictures of every tests/reference/*.script (tests/reference/pictures/).
# Run it only after a change that is meant to change what the program shows,
# and look at the pictures before committing them.
#
#   scripts/record-references.sh [BUILD_DIR]     # default: build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
reference="$root/tests/reference"
for program in core_check zephyrquill-headless; do
    [ -x "$build/$program" ] || { echo "record-references: $build/$program not built" >&2; exit 1; }
done

"$build/core_check" >"$reference/core_check.txt.new"
mv "$reference/core_check.txt.new" "$reference/core_check.txt"
echo "core_check.txt: $(wc -l <"$reference/core_check.txt") lines"

mkdir -p "$reference/pictures"
for script in "$reference"/*.script; do
    seed=$(sed -n '1s/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
    [ -n "$seed" ] || { echo "record-references: $script: first line is not '# seed: N'" >&2; exit 1; }
    sed "s|@OUT@|$reference/pictures|g" "$script" | "$build/zephyrquill-headless" --seed "$seed" >/dev/null
    echo "$(basename "$script"): seed $seed"
done
ls -l "$reference/pictures"
