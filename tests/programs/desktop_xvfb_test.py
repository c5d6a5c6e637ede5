#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The desktop program under Xvfb, driven with xdotool, inspected with
xwininfo and xprop, photographed with XGetImage (x11_window_tool).

Checks: the window titled "Zephyrquill 2a-3" appears, its picture is the
program's Mandelbrot picture (equal, pixel for pixel, to the headless surface
of the same calendar second after the same number of ticks) and moves; D
opens a modal box captioned "Coordinates", transient for the window, while
the picture stands still, and the picture moves again once the box is
dismissed; a resized window shows the surface stretched; Q ends the program
with status 0, and so does closing the window.

The box's text is drawn by the X server's core fonts and cannot be read
back; the text itself is checked through the headless program, which runs
the same code up to MessageBoxA.

usage: desktop_xvfb_test.py DESKTOP HEADLESS X11_WINDOW_TOOL WORK_FOLDER
"""
import os
import re
import subprocess
import sys
import time

TITLE = "Zephyrquill 2a-3"
TICK = 0.120
WINDOW_TOOL = None  # x11_window_tool: photographs and closes windows


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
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


def top_windows():
    """(id, name, width, height) of the root's children that have a name."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "(.*)":.*?(\d+)x(\d+)\+', line)
        if m:
            found.append((int(m.group(1), 16), m.group(2), int(m.group(3)), int(m.group(4))))
    return found


def wait_for_window(name, seconds=10.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for window in top_windows():
            if window[1] == name:
                return window
        time.sleep(0.05)
    return None


def window_gone(window_id, seconds=5.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if all(w[0] != window_id for w in top_windows()):
            return True
        time.sleep(0.05)
    return False


def read_ppm(data):
    """(width, height, rgb bytes) of a binary PPM with maxval 255."""
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not m or m.group(3) != b"255":
        fail("not a binary PPM")
    width, height = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():m.end() + 3 * width * height]
    return width, height, pixels


def shoot(window_id):
    shot = subprocess.run([WINDOW_TOOL, "shoot", str(window_id)], capture_output=True,
                          timeout=20)
    if shot.returncode != 0:
        fail("cannot photograph the window: " + shot.stderr.decode())
    return read_ppm(shot.stdout)


def halve(image):
    """Every second pixel of every second row: undoes a 2x nearest stretch."""
    width, height, pixels = image
    out = bytearray()
    for y in range(0, height, 2):
        row = pixels[3 * y * width:3 * (y + 1) * width]
        for x in range(0, width, 2):
            out += row[3 * x:3 * x + 3]
    return width // 2, height // 2, bytes(out)


def is_doubled(image):
    width, height, pixels = image
    for y in range(height):
        for x in range(width):
            p = 3 * (y * width + x)
            q = 3 * ((y - y % 2) * width + (x - x % 2))
            if pixels[p:p + 3] != pixels[q:q + 3]:
                return False
    return True


def headless_surfaces(headless, seed, ticks, folder):
    """The headless surfaces after the start-up and after each of `ticks` timer ticks."""
    script = "".join("surface %s/s%d-%d.ppm\ntimer\n" % (folder, seed, k) for k in range(ticks + 1))
    run = subprocess.run([headless, "--seed", str(seed)], input=script, capture_output=True,
                         text=True)
    if run.returncode != 0:
        fail("headless run failed: " + run.stderr)
    surfaces = []
    for k in range(ticks + 1):
        with open("%s/s%d-%d.ppm" % (folder, seed, k), "rb") as f:
            surfaces.append(read_ppm(f.read())[2])
    return surfaces


def find_in_headless(image, headless, seeds, ticks, folder, what):
    """The (seed, tick) whose headless surface equals the 320 x 240 image."""
    if image[0] != 320 or image[1] != 240:
        fail("%s: picture is %dx%d, not 320x240" % (what, image[0], image[1]))
    best = None
    for seed in seeds:
        for k, surface in enumerate(headless_surfaces(headless, seed, ticks, folder)):
            if surface == image[2]:
                return seed, k
            differing = sum(1 for i in range(0, len(surface), 3)
                            if surface[i:i + 3] != image[2][i:i + 3])
            if best is None or differing < best[0]:
                best = (differing, seed, k, surface)
    with open(folder + "/actual.ppm", "wb") as f:
        f.write(b"P6\n320 240\n255\n" + image[2])
    if best is not None:
        with open(folder + "/closest.ppm", "wb") as f:
            f.write(b"P6\n320 240\n255\n" + best[3])
        diff = bytes(0 if best[3][i // 3 * 3:i // 3 * 3 + 3] == image[2][i // 3 * 3:i // 3 * 3 + 3]
                     else 255 for i in range(len(image[2])))
        with open(folder + "/diff.ppm", "wb") as f:
            f.write(b"P6\n320 240\n255\n" + diff)
        fail("%s: no headless surface matches; closest seed %d tick %d differs in %d pixels "
             "(see actual.ppm, closest.ppm, diff.ppm in %s)" % (what, best[1], best[2], best[0],
                                                               folder))
    fail(what + ": nothing to compare with")


def step(message):
    print("%.3f %s" % (time.time(), message), flush=True)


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


def wait_exit(program, seconds=5.0):
    try:
        return program.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("the program did not end")


def start_program(desktop):
    first_second = int(time.time())
    program = subprocess.Popen([desktop], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    window = wait_for_window(TITLE)
    if window is None:
        program.kill()
        fail('no window titled "%s" appeared' % TITLE)
    seeds = range(first_second, int(time.time()) + 1)
    return program, window, seeds, time.time()


def ticks_since(started):
    # Ticks come 120 ms apart at most: an upper bound on how many there were.
    return int((time.time() - started) / TICK) + 3


def main():
    global WINDOW_TOOL
    desktop, headless, WINDOW_TOOL, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    os.environ.pop("WAYLAND_DISPLAY", None)
    try:
        # First run: the picture, the box, Q.
        program, window, seeds, started = start_program(desktop)
        window_id = window[0]
        if (window[2], window[3]) != (320, 240):
            fail("window is %dx%d, not 320x240" % (window[2], window[3]))
        step("window up")
        time.sleep(0.3)
        first = shoot(window_id)
        ticks = ticks_since(started)
        time.sleep(0.6)
        second = shoot(window_id)
        if first[2] == second[2]:
            fail("the picture does not move")
        seed, tick = find_in_headless(first, headless, seeds, ticks, folder, "start-up picture")
        print("window picture = headless surface of calendar second %d after %d ticks"
              % (seed, tick))

        step("pressing D")
        press(window_id, "d")
        box = wait_for_window("Coordinates")
        if box is None:
            fail('D opened no box captioned "Coordinates"')
        props = subprocess.run(["xprop", "-id", str(box[0])], capture_output=True, text=True).stdout
        if "window id # 0x%x" % window_id not in props:
            fail("the box is not transient for the main window:\n" + props)
        if "_NET_WM_STATE_MODAL" not in props:
            fail("the box is not modal:\n" + props)
        still = shoot(window_id)
        time.sleep(0.8)
        if shoot(window_id)[2] != still[2]:
            fail("the picture moves while the box is open")
        step("dismissing the box")
        xdotool("mousemove", "--window", box[0], 5, 5)
        xdotool("windowfocus", box[0])
        xdotool("key", "Return")
        if not window_gone(box[0]):
            fail("the box did not close on Enter")
        after = shoot(window_id)
        time.sleep(1.0)  # the half-second pause, then ticks again
        if shoot(window_id)[2] == after[2]:
            fail("the picture does not move after the box closed")

        step("pressing Q")
        press(window_id, "q")
        status = wait_exit(program)
        if status != 0:
            fail("Q ended the program with status %d" % status)
        print("D box, still picture, Q: ok")

        # Second run: a stretched picture, then closing the window.
        program, window, seeds, started = start_program(desktop)
        window_id = window[0]
        step("second run: resizing")
        xdotool("windowsize", window_id, 640, 480)
        deadline = time.time() + 5
        while time.time() < deadline and all(w[0] != window_id or (w[2], w[3]) != (640, 480)
                                              for w in top_windows()):
            time.sleep(0.05)
        time.sleep(0.5)
        big = shoot(window_id)
        ticks = ticks_since(started)
        if (big[0], big[1]) != (640, 480) or not is_doubled(big):
            fail("the 640x480 window does not show the surface stretched twice")
        seed, tick = find_in_headless(halve(big), headless, seeds, ticks, folder,
                                      "stretched picture")
        print("640x480 picture = headless surface of second %d after %d ticks, doubled"
              % (seed, tick))
        step("closing the window")
        subprocess.run([WINDOW_TOOL, "close", str(window_id)], check=True, timeout=10)
        status = wait_exit(program)
        if status != 0:
            fail("closing the window ended the program with status %d" % status)
        print("stretch, closing the window: ok")
    finally:
        server.terminate()
        server.wait()
    print("PASS")


if __name__ == "__main__":
    main()
