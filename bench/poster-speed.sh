#!/bin/sh
# SPDX-License-Identifier: MIT
# The whole-program time of a 16384 x 12288 poster as PPM and as PNG (the
# view of bench/poster-memory.sh: zoomed far out, so rendering is cheap and
# the writer's cost shows), run in turn REPEATS times (A B A B, as the
# machine's load drifts); prints each format's median wall-clock time, peak
# resident memory and the PNG's time over the PPM's. Not part of the test
# suite: it writes a 600 MB file.
#
#   taskset -c 0-7 bench/poster-speed.sh [BUILD] [THREADS] [REPEATS]    # default: build, all, 5
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${2:-}
repeats=${3:-5}
# shellcheck source=bench/lib/interleaved.sh
. "$root/bench/lib/interleaved.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for format in ppm png; do
    {
        printf 'key Space\ntimer\n'
        for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'key X\n'; done
        printf 'poster 16384 12288 %s/poster.%s\n' "$folder" "$format"
    } >"$folder/$format.script"
done
poster_run() {
    /usr/bin/time -f '%e %M' -o "$folder/time" "$build/zephyrquill-headless" --seed 1 \
        ${threads:+--threads "$threads"} <"$folder/$1.script"
    cat "$folder/time" >>"$folder/$1.times"
    rm -f "$folder/poster.$1"
}
interleaved "$repeats" poster_run ppm png
for format in ppm png; do
    seconds=$(cut -d' ' -f1 "$folder/$format.times" | median)
    peak=$(cut -d' ' -f2 "$folder/$format.times" | median)
    echo "16384 x 12288 $format: median ${seconds} s, peak resident $((${peak%.*} / 1024)) MB"
    eval "${format}_seconds=$seconds"
done
awk -v a="$png_seconds" -v b="$ppm_seconds" 'BEGIN { printf "PNG time / PPM time: %.2f\n", a / b }'
