#!/bin/sh
# SPDX-License-Identifier: MIT
# End-to-end test of the Windows program under Wine, on an Xvfb display of its
# own and in a fresh Wine prefix:
#   1. the window "Zephyrquill 2a-3" appears, shows the Mandelbrot set in the
#      start-up color scheme, and the picture changes while the autopilot roams;
#      D opens a box captioned "Coordinates", Enter closes it; Q ends the
#      process with status 0;
#   2. a second run ends with status 0 when the window is closed (Alt+F4, the
#      system's close command through the default window procedure).
#
#   tests/programs/wine-e2e.sh build/windows-i686/zephyrquill.exe
#
# Screenshots and the program's output go to wine-e2e/ next to the .exe.
set -eu
exe=${1:?usage: wine-e2e.sh path/to/zephyrquill.exe}
[ -f "$exe" ] || { echo "no such program: $exe" >&2; exit 2; }
for tool in Xvfb xdotool import convert wine; do
    command -v "$tool" >/dev/null || { echo "$tool not found (scripts/install-deps.sh --wine)" >&2; exit 2; }
done
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
artifacts=$(dirname "$exe")/wine-e2e
rm -rf "$artifacts"
mkdir -p "$artifacts"
title="Zephyrquill 2a-3"

lib=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)
# shellcheck source=scripts/lib/wine-env.sh
. "$lib/wine-env.sh"
# shellcheck source=scripts/lib/xvfb.sh
. "$lib/xvfb.sh"
status_file=
cleanup() {
    wine_env_cleanup # ends any Wine process still running in the prefix
    xvfb_stop
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "(screenshots and output in $artifacts)" >&2
    exit 1
}

xvfb_start || fail "Xvfb did not start"
wine_env_setup

# Prints the id of the visible X window whose name is exactly $1, waiting up to
# $2 seconds; prints nothing on timeout.
find_window() {
    deadline=$(($(date +%s) + $2))
    while [ "$(date +%s)" -le "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
}

# Waits up to $1 seconds for the program to end; sets program_status.
wait_for_exit() {
    deadline=$(($(date +%s) + $1))
    while [ ! -s "$status_file" ]; do
        [ "$(date +%s)" -le "$deadline" ] || return 1
        sleep 0.2
    done
    program_status=$(cat "$status_file")
}

# Succeeds while the program runs.
is_running() {
    [ ! -s "$status_file" ]
}

# Succeeds when the screenshot $1 is a Mandelbrot picture in color scheme 0,
# the one the program starts with: every pixel has green = red + 16 and
# blue = 2 red + 16 (mod 256), the set's inside (0, 16, 16) covers at least 0.5%,
# and the outside shows at least 8 other colors. A blank, white or garbled
# window fails.
is_mandelbrot_picture() {
    convert "$1" -depth 8 txt:- | awk '
        NR == 1 { next }
        {
            rgb = $2; gsub(/[()]/, "", rgb); split(rgb, c, ",")
            r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
            pixels++
            if (g == (r + 16) % 256 && b == (2 * r + 16) % 256) scheme0++
            if (r == 0 && g == 16 && b == 16) inside++
            if (!(rgb in seen)) { seen[rgb] = 1; colors++ }
        }
        END {
            printf "%d pixels, %d in scheme 0, %d inside, %d colors\n", pixels, scheme0, inside, colors
            exit !(pixels > 0 && scheme0 == pixels && inside * 200 >= pixels && colors >= 9)
        }' >"$1.txt"
}

# Starts the program as run $1; its exit status goes to $status_file.
start_program() {
    status_file=$artifacts/$1.status
    (
        status=0
        wine "$exe" >"$artifacts/$1.stdout" 2>"$artifacts/$1.stderr" || status=$?
        echo "$status" >"$status_file"
    ) &
    window=$(find_window "$title" 120)
    [ -n "$window" ] || fail "$1: no visible window titled \"$title\""
}

# Waits up to 60 s for the window to show the Mandelbrot set in screenshot $1:
# then the program's message loop runs and has painted.
wait_for_picture() {
    deadline=$(($(date +%s) + 60))
    until import -window "$window" "$1" 2>/dev/null && is_mandelbrot_picture "$1"; do
        [ "$(date +%s)" -le "$deadline" ] ||
            fail "the window does not show the Mandelbrot set: $(cat "$1.txt" 2>/dev/null)"
        sleep 0.5
    done
}

# Keys go to the X input focus, as a user's keyboard would.
press() {
    timeout 30 xdotool windowfocus --sync "$1" || fail "window $1 does not take the focus"
    xdotool key "$2"
}

echo "wine-e2e: $exe on display $DISPLAY"

# Run 1: picture, coordinates box, quit.
start_program run1
wait_for_picture "$artifacts/shot1.png"
echo "ok: Mandelbrot picture ($(cat "$artifacts/shot1.png.txt"))"
convert "$artifacts/shot1.png" rgb:"$artifacts/shot1.rgb"
deadline=$(($(date +%s) + 60))
while :; do
    sleep 0.5
    import -window "$window" "$artifacts/shot2.png"
    convert "$artifacts/shot2.png" rgb:"$artifacts/shot2.rgb"
    if ! cmp -s "$artifacts/shot1.rgb" "$artifacts/shot2.rgb"; then
        is_mandelbrot_picture "$artifacts/shot2.png" ||
            fail "the changed picture is not the Mandelbrot set: $(cat "$artifacts/shot2.png.txt")"
        break
    fi
    [ "$(date +%s)" -le "$deadline" ] || fail "the picture did not change in 60 s"
done
echo "ok: the picture changes over time"

press "$window" d
box=$(find_window Coordinates 60)
[ -n "$box" ] || fail "D opened no window captioned \"Coordinates\""
import -window root "$artifacts/coordinates.png" || true
press "$box" Return
deadline=$(($(date +%s) + 60))
while xdotool search --onlyvisible --name '^Coordinates$' >/dev/null 2>&1; do
    [ "$(date +%s)" -le "$deadline" ] || fail "Enter did not close the Coordinates box"
    sleep 0.2
done
echo "ok: D shows the Coordinates box, Enter closes it"

is_running || fail "the program ended after the Coordinates box"
press "$window" q
wait_for_exit 60 || fail "Q did not end the program"
[ "$program_status" -eq 0 ] || fail "Q ended the program with status $program_status"
echo "ok: Q ends the program with status 0"

# Run 2: closing the window, once the program has painted its first picture.
start_program run2
wait_for_picture "$artifacts/run2.png"
press "$window" alt+F4
wait_for_exit 60 || fail "closing the window did not end the program"
[ "$program_status" -eq 0 ] || fail "closing the window ended the program with status $program_status"
echo "ok: closing the window ends the program with status 0"
echo "wine-e2e: all passed"
