#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the README's pictures with the program itself: each docs/NAME.script
# run by the headless program with its seed writes docs/NAME.png.
#
#   scripts/make-pictures.sh [BUILD]     # BUILD: a native build folder (default build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cd "$root"
if [ ! -x "$build/zephyrquill-headless" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target zephyrquill-headless >/dev/null
headless=$(cd "$build" && pwd)/zephyrquill-headless

# name and seed
while read -r name seed; do
    (cd docs && "$headless" --seed "$seed" <"$name.script")
    echo "docs/$name.png: zephyrquill-headless --seed $seed < docs/$name.script"
done <<'PICTURES'
start-up 1
deep-zoom 42
julia 1
poster 42
PICTURES
