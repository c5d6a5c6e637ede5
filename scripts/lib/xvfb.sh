# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the scripts that show a window on a virtual X server of their
# own, and run by the Python tests (tests/programs/desktop_x11.py): Xvfb on a
# free display number, waited for until it takes clients.
#
#   . scripts/lib/xvfb.sh
#   xvfb_start [XVFB OPTION...]  # starts it; exports DISPLAY, sets XVFB_PID
#   XVFB_CLIENT=PID              # a program shown there, ended with it
#   xvfb_stop                    # ends both (safe to call twice, or unstarted)
#
# -noreset keeps the server from starting over when its last client leaves,
# so a program started in that moment still finds the display. Xvfb writes
# its display number once it accepts clients (-displayfd); that is waited
# for, up to XVFB_START_SECONDS (default 60: a loaded machine is slow).

XVFB_PID=
XVFB_CLIENT=

xvfb_start() {
    xvfb_file=$(mktemp "${TMPDIR:-/tmp}/zq-xvfb.XXXXXX") || return 1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" \
        3>"$xvfb_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    xvfb_deadline=$(($(date +%s) + ${XVFB_START_SECONDS:-60}))
    while [ ! -s "$xvfb_file" ]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$(date +%s)" -gt "$xvfb_deadline" ]; then
            echo "xvfb: Xvfb did not start" >&2
            rm -f "$xvfb_file"
            xvfb_stop
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(tr -d '\n' <"$xvfb_file")
    export DISPLAY
    rm -f "$xvfb_file"
}

xvfb_stop() {
    if [ -n "$XVFB_CLIENT" ]; then
        kill "$XVFB_CLIENT" 2>/dev/null || true
        XVFB_CLIENT=
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
