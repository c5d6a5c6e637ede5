#!/bin/sh
# SPDX-License-Identifier: MIT
# The peak resident memory of a 16384 x 12288 poster: the headless
# program writes a 16384 x 12288 PNG of a view zoomed far out (almost every
# pixel escapes at once, so the run takes seconds) and /usr/bin/time reports
# its maximum resident set size, which must stay under 256 MB. Not part of
# the test suite: it writes a file of about 1 MB and takes a few seconds on
# a few cores.
#
#   bench/poster-memory.sh [BUILD] [THREADS]    # BUILD: a native build folder (default build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${2:-}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
{
    # Manual mode, then zoomed out as far as the zoom goes in a dozen steps.
    printf 'key Space\ntimer\n'
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'key X\n'; done
    printf 'poster 16384 12288 %s/poster.png\n' "$folder"
} >"$folder/poster.script"
/usr/bin/time -v "$build/zephyrquill-headless" --seed 1 ${threads:+--threads "$threads"} \
    <"$folder/poster.script" 2>"$folder/time.txt"
peak=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$folder/time.txt")
elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): *//p' "$folder/time.txt")
echo "16384 x 12288 poster: peak resident memory $((peak / 1024)) MB, $elapsed wall clock"
[ "$peak" -lt $((256 * 1024)) ] || { echo "over 256 MB" >&2; exit 1; }
