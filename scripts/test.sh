#!/bin/sh
# Installs what the tests need, builds everything and runs every test: once
# in the normal build and once with the address and undefined-behaviour
# sanitizers.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_SANITIZE=ON
cmake --build build-sanitize
# Leaks that system libraries loaded by SDL2 keep until exit are suppressed.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The 32-bit Windows build: unit tests, exactness against Linux and the
# window end to end, all under Wine.
scripts/wine-tests.sh
