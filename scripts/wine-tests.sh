#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows build's tests: cross-builds zephyrquill.exe, the core's unit
# tests and the core check with mingw-w64; runs the unit tests under Wine; runs
# the check under Wine and natively and requires the same output byte for
# byte; reads the icon and version resources back from the .exe; then runs
# the window end to end under Wine on Xvfb.
#
#   scripts/wine-tests.sh            # from the repository root; CI runs this
#
# Build folders: build/windows-i686 (the cmake preset) and build/wine-native.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh --wine
# The native build first: its headless program and icon maker render the
# Windows program's icon, which the cross build cannot run itself.
cmake --preset wine-native >/dev/null
cmake --build --preset wine-native -j "$jobs"
cmake --preset windows-i686 -DZQ_HOST_TOOLS_DIR="$root/build/wine-native" >/dev/null
cmake --build --preset windows-i686 -j "$jobs"

# shellcheck source=scripts/lib/wine-env.sh
. "$root/scripts/lib/wine-env.sh"
out=$(mktemp -d "${TMPDIR:-/tmp}/zq-wine-tests.XXXXXX")
trap 'wine_env_cleanup; rm -rf "$out"' EXIT
wine_env_setup

failed=""

# The core's tests and the engine's exactness tests: the 32-bit build's SSE2
# baseline, and AVX2 where this processor has it, against the literal kernels.
for tests in tests/core/core_tests.exe tests/exactness/exactness_tests.exe; do
    name=$(basename "$tests" .exe)
    echo "== $name under Wine"
    if wine "build/windows-i686/$tests" >"$out/$name.txt" 2>&1; then
        tr -d '\r' <"$out/$name.txt" | tail -n 1
    else
        tr -d '\r' <"$out/$name.txt" | grep -v '^\[       OK \]' | tail -n 60 >&2
        echo "FAIL: $name under Wine" >&2
        failed="$failed $name"
    fi
done

echo "== the program's icon and version resources"
tests/packaging/check-exe-resources.sh build/windows-i686/zephyrquill.exe || failed="$failed resources"

echo "== core check: Linux and Windows (under Wine) print the same"
build/wine-native/core_check >"$out/native.txt" &
native_pid=$!
# The Windows C runtime writes text-mode line ends; the lines themselves must match.
wine build/windows-i686/core_check.exe 2>"$out/wine-stderr.txt" | tr -d '\r' >"$out/wine.txt"
wait "$native_pid"
if cmp -s "$out/native.txt" "$out/wine.txt"; then
    echo "ok: $(wc -l <"$out/native.txt") lines identical"
else
    echo "FAIL: core check output differs between Linux and Windows (< Linux, > Wine):" >&2
    diff "$out/native.txt" "$out/wine.txt" | head -n 40 >&2
    failed="$failed core-check"
fi
if cmp -s "$root/tests/reference/core_check.txt" "$out/wine.txt"; then
    echo "ok: the Windows output is the recorded reference (tests/reference/core_check.txt)"
else
    echo "FAIL: the Windows core check differs from the recorded reference (< recorded, > Wine):" >&2
    diff "$root/tests/reference/core_check.txt" "$out/wine.txt" | head -n 40 >&2
    failed="$failed core-check-reference"
fi

echo "== the window under Wine"
"$root/tests/programs/wine-e2e.sh" build/windows-i686/zephyrquill.exe || failed="$failed end-to-end"

if [ -n "$failed" ]; then
    echo "wine-tests: FAILED:$failed" >&2
    exit 1
fi
echo "wine-tests: all passed"
