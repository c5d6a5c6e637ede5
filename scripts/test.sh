#!/bin/sh
# Installs what the tests need, builds everything and runs every test: once
# in the normal build, then the web page (WebAssembly) against it, once with
# the address and undefined-behaviour sanitizers, then a bounded fuzzing run
# and the 32-bit Windows build's tests under Wine.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"

scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

# The web page: the engine's exactness under node, and the page in headless
# chromium compared with the headless program of the build above.
cmake --preset web
cmake --build --preset web
ctest --preset web -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_SANITIZE=ON
cmake --build build-sanitize
# A leak that D-Bus, loaded by SDL2, keeps until exit is suppressed.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Message sequences no test thought of, through the real window procedure.
scripts/fuzz.sh "${ZQ_FUZZ_SECONDS:-120}"

# The 32-bit Windows build: unit tests, exactness against Linux and the
# window end to end, all under Wine.
scripts/wine-tests.sh
