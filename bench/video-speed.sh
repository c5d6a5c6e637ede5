#!/bin/sh
# SPDX-License-Identifier: MIT
# Whole-program figures of the headless program's videos: a roam of the
# autopilot (seed 42, FRAMES ticks) made as MP4 and as WebM at SIZE, in turn
# REPEATS times (A B A B, as the machine's load drifts); prints for each the
# median frames a second (frames over wall-clock time, the ticks included),
# peak resident memory and the file's size. Not part of the test suite.
#
#   taskset -c 0-7 bench/video-speed.sh [BUILD] [THREADS] [SIZE] [FRAMES] [REPEATS]
#   # defaults: build, all, 1920x1440, 300, 3
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${2:-}
size=${3:-1920x1440}
ticks=${4:-300}
repeats=${5:-3}
# shellcheck source=bench/lib/interleaved.sh
. "$root/bench/lib/interleaved.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The start-up makes two frames, each timer line one more.
frames=$((ticks + 2))
video_run() {
    printf 'timer %d\n' "$ticks" | /usr/bin/time -f '%e %M' -o "$folder/time" \
        "$build/zephyrquill-headless" --seed 42 ${threads:+--threads "$threads"} \
        --video "$folder/roam.$1" --video-size "$size"
    echo "$(cat "$folder/time") $(wc -c <"$folder/roam.$1")" >>"$folder/$1.runs"
    rm -f "$folder/roam.$1"
}
interleaved "$repeats" video_run mp4 webm
for format in mp4 webm; do
    seconds=$(cut -d' ' -f1 "$folder/$format.runs" | median)
    peak=$(cut -d' ' -f2 "$folder/$format.runs" | median)
    bytes=$(cut -d' ' -f3 "$folder/$format.runs" | median)
    awk -v f="$format" -v n="$frames" -v s="$seconds" -v p="$peak" -v b="$bytes" -v z="$size" \
        'BEGIN { printf "%s %s: %d frames, median %.1f frames/s, peak resident %d MB, %.1f MB\n",
                 f, z, n, n / s, p / 1024, b / 1e6 }'
done
