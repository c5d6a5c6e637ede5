#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what the tests need (scripts/install-deps.sh --test), builds everything and runs every test: once
# in the normal build, then the web page (WebAssembly) against it, once
# with the address and undefined-behaviour sanitizers, then a bounded
# fuzzing run, the 32-bit Windows build's tests under Wine and the release
# packages' checks.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs="$(nproc)"

# Every C++ file as clang-format (.clang-format) lays it out.
git ls-files '*.cpp' '*.h' '*.inc' | xargs clang-format --dry-run -Werror

cmake --preset default
cmake --build --preset default
ctest --preset default -j "$jobs"

# The web page: the engine's exactness under node, and the page in headless
# chromium compared with the headless program of the build above.
cmake --preset web
cmake --build --preset web
ctest --preset web -j "$jobs"

# A leak that D-Bus, loaded by SDL2, keeps until exit is suppressed
# (tests/lsan.supp, named by the preset).
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j "$jobs"

# Message sequences no test thought of, through the real window procedure.
scripts/fuzz.sh "${ZQ_FUZZ_SECONDS:-120}"

# The 32-bit Windows build: unit tests, exactness against Linux and the
# window end to end, all under Wine.
scripts/wine-tests.sh

# The release's .exe and .deb: reproducible, lintian-clean, resources in place.
scripts/package-checks.sh
