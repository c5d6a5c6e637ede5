#!/bin/sh
# SPDX-License-Identifier: MIT
# The soak: a seeded headless run of many mixed commands, measured against a
# short one. Memory must not grow with the length of the run, and the
# program must still answer at the end.
#
# Usage: soak.sh BUILD_DIR [LONG_COMMANDS] [SEED] [check-memory|no-memory-check]
# (a sanitizer build keeps freed memory in quarantine, so its resident size
# says nothing about growth; there the sanitizers' own checks count)
set -eu
build="$1"
long="${2:-20000}"
seed="${3:-2026}"
memory="${4:-check-memory}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
    commands="$1"
    "$build/tests/programs/soak/soak_script" "$commands" "$seed" > "$work/script.$commands"
    "$build/tests/programs/soak/soak_run" "$work/script.$commands" "$work/out.$commands" \
        "$build/zephyrquill-headless" --seed "$seed" > "$work/rss.$commands"
    tail -n 1 "$work/out.$commands" | grep -q '^state {' || {
        echo "soak: the run of $commands commands did not answer its last state command" >&2
        exit 1
    }
    sed 's/.*peak_rss_kb //' "$work/rss.$commands"
}

short_rss="$(run 1000)"
long_rss="$(run "$long")"
echo "peak resident size: $short_rss kB after 1000 commands, $long_rss kB after $long commands"
# A long run may touch a little more of the heap and the stdio buffers,
# but nothing that grows with the number of commands.
if [ "$memory" = check-memory ] && [ "$long_rss" -gt $((short_rss + 4096)) ]; then
    echo "soak: memory grew by more than 4 MB" >&2
    exit 1
fi
