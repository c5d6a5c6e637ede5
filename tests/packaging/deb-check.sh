#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs on a system where the zephyrquill package has just been installed:
# the installed programs answer --version with the package's version, the
# headless program runs a small script and writes its pictures, the files
# the package promises are in place, and the desktop program shows its
# window on an Xvfb display (packages xvfb and x11-utils).
#
#   sh deb-check.sh
#
# The Xvfb helper (scripts/lib/xvfb.sh) is read from beside this script when
# it was copied there (as onto a new system), else from the source tree.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/xvfb.sh" ]; then
    # shellcheck source=scripts/lib/xvfb.sh
    . "$here/xvfb.sh"
else
    # shellcheck source=scripts/lib/xvfb.sh
    . "$here/../../scripts/lib/xvfb.sh"
fi
failed=""
fail() {
    echo "FAIL: $*" >&2
    failed="$failed x"
}

version=$(dpkg-query -W -f='${Version}' zephyrquill)
for program in zephyrquill zephyrquill-headless zephyrquill-deep; do
    path=$(command -v "$program") || { fail "$program not on PATH"; continue; }
    said=$("$program" --version) || fail "$program --version: status $?"
    [ "$said" = "$program $version" ] || fail "$program --version said '$said', not '$program $version'"
    echo "ok: $path: $said"
done
# The deep explorer's window and videos are a program of their own, in
# libexec, that zephyrquill-deep starts in its place.
if usage=$(zephyrquill-deep video --help 2>&1) && [ "${usage#usage: zephyrquill-deep video}" != "$usage" ]; then
    echo "ok: zephyrquill-deep video --help reaches the window and video program"
else
    fail "zephyrquill-deep video --help: $usage"
fi

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT

printf 'timer 3\nstate\nsurface %s/frame.png\nsurface %s/frame.ppm\nkey F\njulia %s/julia.png\n' \
    "$work" "$work" "$work" >"$work/script"
if zephyrquill-headless --seed 1 <"$work/script" >"$work/out" 2>"$work/err"; then
    grep -q '^state {"view":\[' "$work/out" || fail "headless: no state line: $(cat "$work/out")"
    [ "$(head -c 8 "$work/frame.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "headless: frame.png is not a PNG"
    [ "$(wc -c <"$work/frame.ppm")" -eq $((15 + 3 * 320 * 240)) ] || fail "headless: frame.ppm size"
    [ -s "$work/julia.png" ] || fail "headless: no julia.png"
    echo "ok: headless script ran, pictures written"
else
    fail "headless script: status $?: $(cat "$work/err")"
fi

for file in /usr/share/applications/io.github.zephyrquill.Zephyrquill.desktop \
    /usr/share/metainfo/io.github.zephyrquill.Zephyrquill.metainfo.xml \
    /usr/share/applications/io.github.zephyrquill.ZephyrquillDeep.desktop \
    /usr/share/metainfo/io.github.zephyrquill.ZephyrquillDeep.metainfo.xml \
    /usr/share/man/man1/zephyrquill.1.gz /usr/share/man/man1/zephyrquill-headless.1.gz \
    /usr/share/man/man1/zephyrquill-deep.1.gz \
    /usr/share/doc/zephyrquill/copyright \
    /usr/share/icons/hicolor/16x16/apps/zephyrquill.png \
    /usr/share/icons/hicolor/256x256/apps/zephyrquill.png; do
    [ -s "$file" ] || fail "missing $file"
done

# The desktop program on a virtual display: its window must appear.
title="Zephyrquill 2a-3"
xvfb_start || fail "Xvfb did not start"
zephyrquill >"$work/desktop.out" 2>"$work/desktop.err" &
XVFB_CLIENT=$!
shown=0
tries=0
while [ "$tries" -lt 600 ]; do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"$title\""; then
        shown=1
        break
    fi
    kill -0 "$XVFB_CLIENT" 2>/dev/null || break
    tries=$((tries + 1))
    sleep 0.1
done
if [ "$shown" -eq 1 ]; then
    echo "ok: the desktop program shows its window \"$title\""
else
    fail "the desktop program showed no window: $(cat "$work/desktop.err")"
fi

[ -z "$failed" ] || exit 1
echo "deb-check: all passed"
