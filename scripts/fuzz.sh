#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the fuzz target with clang (libFuzzer, ASan, UBSan) and fuzzes the
# program's message handling for a bounded time, starting from the corpus
# kept in tests/fuzz_corpus. New inputs go to a temporary folder, so the
# repository is left as it was.
#
# Usage: scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz
cmake --build --preset fuzz

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp tests/fuzz_corpus/* "$corpus"/
# Every kept input first, once: a fault once found stays a test.
build-fuzz/zephyrquill-fuzz -artifact_prefix=build-fuzz/ -runs=0 tests/fuzz_corpus
build-fuzz/zephyrquill-fuzz -artifact_prefix=build-fuzz/ -max_len=256 -timeout=30 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -print_final_stats=1 "$corpus"
