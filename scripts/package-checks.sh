#!/bin/sh
# SPDX-License-Identifier: MIT
# The release's checks that run with the tests: the .exe and the .deb built
# twice, from two copies of the tree in different folders at different
# times, must be byte for byte the same; lintian finds no error in the
# package; the menu entry passes desktop-file-validate; the Windows
# program's resources read back (tests/packaging/check-exe-resources.sh).
#
#   scripts/package-checks.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in lintian desktop-file-validate dpkg-deb i686-w64-mingw32-g++-posix wrestool; do
    command -v "$tool" >/dev/null || {
        echo "package-checks: $tool not found (scripts/install-deps.sh --wine)" >&2
        exit 2
    }
done
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
version=$(scripts/project-version.sh)
deb=zephyrquill_${version}_amd64.deb
work=$(mktemp -d "${TMPDIR:-/tmp}/zq-package-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=""

# The files of the tree as they are now, committed or not (ignored ones left out).
copy_tree() {
    mkdir -p "$1"
    # shellcheck disable=SC2016 # the inner shell expands $f
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -xf - -C "$1"
}

for run in first second-run-elsewhere; do
    copy_tree "$work/$run/source"
    mkdir -p "$work/$run/build"
    echo "== release build: $run"
    if ! scripts/build-release.sh "$work/$run/source" "$work/$run/build"; then
        tail -n 30 "$work/$run/build"/*.log >&2
        echo "FAIL: the release build ($run)" >&2
        exit 1
    fi
    sleep 1
done
for artifact in zephyrquill.exe "$deb"; do
    if cmp "$work/first/build/$artifact" "$work/second-run-elsewhere/build/$artifact"; then
        echo "ok: $artifact reproducible ($(wc -c <"$work/first/build/$artifact") bytes," \
            "sha256 $(sha256sum <"$work/first/build/$artifact" | cut -c1-16)...)"
    else
        echo "FAIL: $artifact differs between two builds of the same tree" >&2
        failed="$failed reproducible-$artifact"
    fi
done

echo "== lintian $deb"
# Errors fail the check; warnings and notes are shown.
if lintian --fail-on error --display-info "$work/first/build/$deb" >"$work/lintian.txt" 2>&1; then
    echo "ok: no lintian error"
else
    failed="$failed lintian"
fi
grep -v '^running with root privileges' "$work/lintian.txt" || true

echo "== desktop-file-validate"
desktop-file-validate packaging/zephyrquill.desktop || failed="$failed desktop-entry"

echo "== the Windows program's resources"
tests/packaging/check-exe-resources.sh "$work/first/build/zephyrquill.exe" || failed="$failed resources"

if [ -n "$failed" ]; then
    echo "package-checks: FAILED:$failed" >&2
    exit 1
fi
echo "package-checks: all passed"
