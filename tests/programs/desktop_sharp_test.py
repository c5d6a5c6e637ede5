#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""zephyrquill --sharp under Xvfb: the window, resized to 480 x 360 and its
autopilot stopped, shows the large picture of its frame at its outer size,
pixel for pixel the headless program's poster of the same state (the same
seed, the same number of ticks before Space, markers on). Grown to the
screen's size, its picture renders on the pool: Q, pressed at once, still
ends it with status 0.

usage: desktop_sharp_test.py DESKTOP HEADLESS X11_WINDOW_TOOL WORK_FOLDER
"""

import os
import sys
import time

import desktop_x11 as desktop  # the server, the window, keys and photographs
import launch  # noqa: E402  (tests/launch.py, on the path desktop_x11 sets)
from pictures import read_ppm_file, write_ppm  # noqa: E402

SEED = 4242
WIDTH, HEIGHT = 480, 360
fail = desktop.fail


def headless_poster(headless, ticks, folder):
    """The poster after `ticks` ticks, T and Space pressed, and two more ticks."""
    path = os.path.join(folder, "poster-%d.ppm" % ticks)
    script = "timer %d\nkey T\nkey Space\ntimer 2\nposter %d %d %s\n" % (ticks, WIDTH, HEIGHT,
                                                                         path)
    desktop.headless_output([headless, "--seed", SEED], script)
    return read_ppm_file(path)


def main():
    program_path, headless, desktop.WINDOW_TOOL, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    with desktop.on_display():
        program, window, _, started = desktop.start_program(
            [program_path, "--sharp", "--threads", "3", "--seed", SEED])
        try:
            check_window(program, window[0], started, headless, folder)
        finally:
            launch.stop(program)
    print("PASS")


def check_window(program, window_id, started, headless, folder):
    """Stopped at 480 x 360, the window shows a poster of its state; grown, Q
    still ends it with status 0."""
    desktop.xdotool("windowsize", window_id, WIDTH, HEIGHT)
    # Let the autopilot leave the home view before it is stopped.
    time.sleep(1.0)
    desktop.press(window_id, "t")
    desktop.press(window_id, "space")
    # At most this many ticks ran before T (ticks are 120 ms apart or more).
    most_ticks = int((time.time() - started) / desktop.TICK) + 3
    # Stopped, the picture stands still: wait for two equal photographs.
    deadline = time.time() + 60
    previous = None
    while True:
        shot = desktop.shoot(window_id)
        if shot[:2] == (WIDTH, HEIGHT) and shot == previous:
            break
        if time.time() > deadline:
            fail("the window's picture did not settle at %d x %d" % (WIDTH, HEIGHT))
        previous = shot
        time.sleep(0.5)
    for ticks in range(most_ticks + 1):
        if headless_poster(headless, ticks, folder) == shot:
            print("the window equals the poster after %d ticks" % ticks)
            break
    else:
        write_ppm(os.path.join(folder, "window.ppm"), shot)
        fail("no poster of 0 .. %d ticks equals the window (window.ppm)" % most_ticks)
    desktop.xdotool("windowsize", window_id, 1000, 740)
    desktop.press(window_id, "q")
    status = desktop.wait_exit(program)
    if status != 0:
        fail("the program ended with status %d" % status)


if __name__ == "__main__":
    main()
