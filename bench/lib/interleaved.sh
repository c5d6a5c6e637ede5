# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the whole-program benchmarks that compare two variants on a
# loaded machine: each is run in turn (A B A B, as the load drifts) and the
# figures are medians.
#
#   . "$root/bench/lib/interleaved.sh"
#   interleaved REPEATS COMMAND VARIANT...   # COMMAND VARIANT for each, REPEATS rounds
#   median <numbers                          # the median of one number a line

interleaved() {
    interleaved_rounds=$1
    interleaved_command=$2
    shift 2
    interleaved_run=0
    while [ "$interleaved_run" -lt "$interleaved_rounds" ]; do
        for interleaved_variant in "$@"; do
            "$interleaved_command" "$interleaved_variant"
        done
        interleaved_run=$((interleaved_run + 1))
    done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
