#!/bin/sh
# SPDX-License-Identifier: MIT
# The window step of scripts/fresh-machine.sh, run inside the new system from
# the clone's root: scripts/install-deps.sh (what building and running
# need), then scripts/run.sh on an Xvfb
# display until the window "Zephyrquill 2a-3" shows; Q must end the program
# with status 0. Prints how long the steps took (fresh-machine.sh reads the
# lines "install-deps before Xvfb: N s" and "window shown after: N s").
set -eu
title="Zephyrquill 2a-3"
start=$(date +%s)
scripts/install-deps.sh
echo "install-deps before Xvfb: $(($(date +%s) - start)) s"
# The check's own tools, which the program does not need (after --skip-test
# nothing else has installed them).
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || missing_tools=1
done
if [ -n "${missing_tools:-}" ]; then
    as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends xvfb xdotool x11-utils >/dev/null
fi
# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh
work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
start=$(date +%s)
scripts/run.sh </dev/null >"$work/run.log" 2>&1 &
program=$!
XVFB_CLIENT=$program
while :; do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || break
    if ! kill -0 "$program" 2>/dev/null; then
        tail -n 40 "$work/run.log" >&2
        echo "FAIL: scripts/run.sh ended before the window \"$title\" showed" >&2
        exit 1
    fi
    if [ $(($(date +%s) - start)) -gt 1800 ]; then
        tail -n 40 "$work/run.log" >&2
        echo "FAIL: no window \"$title\" after 1800 s" >&2
        exit 1
    fi
    sleep 0.5
done
echo "window shown after: $(($(date +%s) - start)) s"
tail -n 3 "$work/run.log"
xwininfo -id "$id" | grep -E 'Width|Height'
xdotool mousemove --window "$id" 20 20 windowfocus "$id" key q
deadline=$(($(date +%s) + 60))
while kill -0 "$program" 2>/dev/null && [ "$(date +%s)" -le "$deadline" ]; do
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    echo "FAIL: the program did not end on Q" >&2
    exit 1
fi
status=0
wait "$program" || status=$?
XVFB_CLIENT=
[ "$status" -eq 0 ] || { tail -n 40 "$work/run.log" >&2; echo "FAIL: the program ended with status $status on Q" >&2; exit 1; }
echo "the program ended with status 0 on Q"
