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
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_xvfb_test as desktop  # noqa: E402  (Xvfb, xdotool, photographs)

SEED = 4242
WIDTH, HEIGHT = 480, 360
fail = desktop.fail


def headless_poster(headless, ticks, folder):
    """The poster after `ticks` ticks, T and Space pressed, and two more ticks."""
    path = os.path.join(folder, "poster-%d.ppm" % ticks)
    script = "timer %d\nkey T\nkey Space\ntimer 2\nposter %d %d %s\n" % (ticks, WIDTH, HEIGHT,
                                                                         path)
    run = subprocess.run([headless, "--seed", str(SEED)], input=script, capture_output=True,
                         text=True, timeout=120)
    if run.returncode != 0:
        fail("headless run failed: " + run.stderr)
    with open(path, "rb") as f:
        return desktop.read_ppm(f.read())


def main():
    program_path, headless, desktop.WINDOW_TOOL, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    server, display = desktop.start_xvfb(core_fonts=True)
    os.environ["DISPLAY"] = display
    program = None
    try:
        program = subprocess.Popen([program_path, "--sharp", "--threads", "3", "--seed", str(SEED)],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        window = desktop.wait_for_window(desktop.TITLE)
        if window is None:
            fail("no window titled %r appeared" % desktop.TITLE)
        window_id = window[0]
        # Listed from its creation on, before it is mapped: keys need it viewable.
        if not desktop.wait_for(lambda: desktop.viewable(window_id)):
            fail("the window was never mapped")
        started = time.time()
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
            with open(os.path.join(folder, "window.ppm"), "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + shot[2])
            fail("no poster of 0 .. %d ticks equals the window (window.ppm)" % most_ticks)
        desktop.xdotool("windowsize", window_id, 1000, 740)
        desktop.press(window_id, "q")
        if program.wait(timeout=desktop.WAIT) != 0:
            fail("the program ended with status %d" % program.returncode)
        program = None
    finally:
        if program is not None:
            program.kill()
        server.terminate()
        server.wait()
    print("PASS")


if __name__ == "__main__":
    main()
