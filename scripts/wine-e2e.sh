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
#   scripts/wine-e2e.sh build/windows-i686/zephyrquill.exe
#
# Screenshots and the program's output go to wine-e2e/ next to the .exe.
set -eu
exe=${1:?usage: wine-e2e.sh path/to/zephyrquill.exe}
[ -f "$exe" ] || { echo "no such program: $exe" >&2; exit 2; }
for tool in Xvfb xdotool import convert wine; do
    command -v "$tool" >/dev/null || { echo "$tool not found (scripts/install-wine-deps.sh)" >&2; exit 2; }
done
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
artifacts=$(dirname "$exe")/wine-e2e
rm -rf "$artifacts"
mkdir -p "$artifacts"
title="Zephyrquill 2a-3"

# shellcheck source=scripts/wine-env.sh
. "$(dirname "$0")/wine-env.sh"
xvfb_pid=
status_file=
cleanup() {
    wine_env_cleanup # ends any Wine process still running in the prefix
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "(screenshots and output in $artifacts)" >&2
    exit 1
}

# Xvfb picks a free display number and writes it once it accepts clients;
# -noreset keeps it from starting over between the program runs.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$artifacts/display" >/dev/null 2>&1 &
xvfb_pid=$!
i=0
while [ ! -s "$artifacts/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(tr -d '\n' <"$artifacts/display")
export DISPLAY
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
    window=$(find_window "$title" 60)
    [ -n "$window" ] || fail "$1: no visible window titled \"$title\""
}

# Keys go to the X input focus, as a user's keyboard would.
press() {
    timeout 5 xdotool windowfocus --sync "$1" || fail "window $1 does not take the focus"
    xdotool key "$2"
}

echo "wine-e2e: $exe on display $DISPLAY"

# Run 1: picture, coordinates box, quit.
start_program run1
i=0
until import -window "$window" "$artifacts/shot1.png" && is_mandelbrot_picture "$artifacts/shot1.png"; do
    i=$((i + 1))
    [ $i -le 20 ] || fail "the window does not show the Mandelbrot set: $(cat "$artifacts/shot1.png.txt")"
    sleep 0.5
done
echo "ok: Mandelbrot picture ($(cat "$artifacts/shot1.png.txt"))"
convert "$artifacts/shot1.png" rgb:"$artifacts/shot1.rgb"
i=0
while :; do
    sleep 0.5
    import -window "$window" "$artifacts/shot2.png"
    convert "$artifacts/shot2.png" rgb:"$artifacts/shot2.rgb"
    if ! cmp -s "$artifacts/shot1.rgb" "$artifacts/shot2.rgb"; then
        is_mandelbrot_picture "$artifacts/shot2.png" ||
            fail "the changed picture is not the Mandelbrot set: $(cat "$artifacts/shot2.png.txt")"
        break
    fi
    i=$((i + 1))
    [ $i -le 20 ] || fail "the picture did not change in 10 s"
done
echo "ok: the picture changes over time"

press "$window" d
box=$(find_window Coordinates 10)
[ -n "$box" ] || fail "D opened no window captioned \"Coordinates\""
import -window root "$artifacts/coordinates.png" || true
press "$box" Return
deadline=$(($(date +%s) + 10))
while xdotool search --onlyvisible --name '^Coordinates$' >/dev/null 2>&1; do
    [ "$(date +%s)" -le "$deadline" ] || fail "Enter did not close the Coordinates box"
    sleep 0.2
done
echo "ok: D shows the Coordinates box, Enter closes it"

is_running || fail "the program ended after the Coordinates box"
press "$window" q
wait_for_exit 20 || fail "Q did not end the program"
[ "$program_status" -eq 0 ] || fail "Q ended the program with status $program_status"
echo "ok: Q ends the program with status 0"

# Run 2: closing the window.
start_program run2
sleep 1
press "$window" alt+F4
wait_for_exit 20 || fail "closing the window did not end the program"
[ "$program_status" -eq 0 ] || fail "closing the window ended the program with status $program_status"
echo "ok: closing the window ends the program with status 0"
echo "wine-e2e: all passed"
