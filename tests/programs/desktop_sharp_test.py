#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""zephyrquill --sharp under Xvfb: the window, resized to 480 x 360 and its
autopilot stopped, shows the large picture of its frame at its outer size,
pixel for pixel the headless program's poster of the same state (the same
seed, the same number of ticks before Space, markers on).

usage: desktop_sharp_test.py DESKTOP HEADLESS X11_WINDOW_TOOL WORK_FOLDER
"""

import os
import re
import subprocess
import sys
import time

TITLE = "Zephyrquill 2a-3"
TICK = 0.120
SEED = 4242
WIDTH, HEIGHT = 480, 360


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def find_window(seconds=20.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True,
                              text=True).stdout
        for line in tree.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "(.*)":.*?(\d+)x(\d+)\+', line)
            if m and m.group(2) == TITLE:
                return int(m.group(1), 16), int(m.group(3)), int(m.group(4))
        time.sleep(0.05)
    fail("no window titled %r appeared" % TITLE)


def xdotool(*arguments):
    try:
        subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True, timeout=10)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        fail("xdotool %s: %s" % (" ".join(str(a) for a in arguments), error))


def press(window_id, key):
    # Without a window manager the keyboard follows the pointer.
    xdotool("mousemove", "--window", window_id, 20, 20)
    xdotool("windowfocus", window_id)
    xdotool("key", key)


def read_ppm(data):
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not m:
        fail("not a binary PPM")
    return int(m.group(1)), int(m.group(2)), data[m.end():]


def shoot(tool, window_id):
    shot = subprocess.run([tool, "shoot", str(window_id)], capture_output=True, timeout=20)
    if shot.returncode != 0:
        fail("cannot photograph the window: " + shot.stderr.decode())
    return read_ppm(shot.stdout)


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
        return read_ppm(f.read())


def main():
    desktop, headless, tool, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    program = None
    try:
        program = subprocess.Popen([desktop, "--sharp", "--threads", "3", "--seed", str(SEED)],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        window_id = find_window()[0]
        started = time.time()
        xdotool("windowsize", window_id, WIDTH, HEIGHT)
        # Let the autopilot leave the home view before it is stopped.
        time.sleep(1.0)
        press(window_id, "t")
        press(window_id, "space")
        # At most this many ticks ran before T (ticks are 120 ms apart or more).
        most_ticks = int((time.time() - started) / TICK) + 3
        # Stopped, the picture stands still: wait for two equal photographs.
        deadline = time.time() + 60
        previous = None
        while True:
            shot = shoot(tool, window_id)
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
        press(window_id, "q")
        if program.wait(timeout=10) != 0:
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
