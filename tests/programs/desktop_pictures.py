# SPDX-License-Identifier: MIT
"""The desktop window's pictures under Xvfb against the headless program's
surfaces: the picture found among the headless surfaces of the seconds and
ticks it could be, the window painted, a click recentring on the pixel under
the pointer, and a resized window showing the surface stretched (then
closing it)."""
import time

import desktop_x11 as x11  # the server, the window, keys and photographs
from desktop_x11 import (TICK, WAIT, client_size, crop, fail, headless_output, outer_size, press,
                         shoot, shown_surface, start_program, step, unstretch, wait_exit,
                         wait_for, window_tool, xdotool)
from pictures import read_ppm_file, write_ppm  # noqa: E402  (on the path desktop_x11 sets)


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
    headless_output([headless, "--seed", seed], script)
    return [read_ppm_file("%s/s%d-%d.ppm" % (folder, seed, k))[2] for k in range(ticks + 1)]


def find_in_headless(image, headless, seeds, ticks, folder, what):
    """The (seed, tick) whose headless surface equals the image: the whole
    320 x 240 surface, or where a window manager's decorations take room, its
    top left part."""
    if image[0] > 320 or image[1] > 240 or (not x11.UNDER_WM and (image[0], image[1]) != (320, 240)):
        fail("%s: picture is %dx%d, not 320x240" % (what, image[0], image[1]))
    best = None
    for seed in seeds:
        for k, full in enumerate(headless_surfaces(headless, seed, ticks, folder)):
            surface = crop(full, image[0], image[1])
            if surface == image[2]:
                return seed, k
            differing = sum(1 for i in range(0, len(surface), 3)
                            if surface[i:i + 3] != image[2][i:i + 3])
            if best is None or differing < best[0]:
                best = (differing, seed, k, surface)
    write_ppm(folder + "/actual.ppm", image)
    if best is not None:
        write_ppm(folder + "/closest.ppm", (image[0], image[1], best[3]))
        diff = bytes(0 if best[3][i // 3 * 3:i // 3 * 3 + 3] == image[2][i // 3 * 3:i // 3 * 3 + 3]
                     else 255 for i in range(len(image[2])))
        write_ppm(folder + "/diff.ppm", (image[0], image[1], diff))
        fail("%s: no headless surface matches; closest seed %d tick %d differs in %d pixels "
             "(see actual.ppm, closest.ppm, diff.ppm in %s)" % (what, best[1], best[2], best[0],
                                                               folder))
    fail(what + ": nothing to compare with")


def painted_surface(window_id):
    """The surface the window shows once the program has painted it: not the
    class's white background, and stretched over the outer size."""
    def painted():
        image = shoot(window_id)
        if image[2].count(255) == len(image[2]):
            return None
        return unstretch(image, *outer_size(window_id))
    shown = wait_for(painted)
    if shown is None:
        fail("the window shows no picture stretched over its outer size")
    return shown


def ticks_since(started):
    # Ticks come 120 ms apart at most: an upper bound on how many there were.
    return int((time.time() - started) / TICK) + 3


def click(desktop, headless, folder):
    """A click recenters on the pixel under the pointer, with the decorations
    a window manager adds around the client area."""
    program, window, seeds, started = start_program([desktop])
    window_id = window[0]
    time.sleep(0.2)
    step("clicking at (100, 50)")
    xdotool("mousemove", "--window", window_id, 100, 50)
    xdotool("click", 1)
    before = ticks_since(started)
    # The click reaches the picture a tick or more later: photographs are
    # compared until one matches, or the deadline passes.
    deadline = time.time() + WAIT
    while True:
        shown = shown_surface(window_id)
        after = ticks_since(started)
        found = headless_click(headless, seeds, before, after, shown, folder)
        if found is not None:
            break
        if time.time() > deadline:
            fail("the picture after the click matches no headless click at (100, 50)")
        time.sleep(0.2)
    print("after the click = headless, second %d, click after %d ticks, %d more" % found)
    press(window_id, "q")
    wait_exit(program)


def headless_click(headless, seeds, before, after, shown, folder):
    """(seed, k, m) of the headless run whose click at (100, 50) after k ticks,
    then m more ticks, shows what the window shows; None for none."""
    for seed in seeds:
        for k in range(before + 1):
            script = "timer %d\nlclick 100 50\n" % k
            script += "".join("surface %s/c%d.ppm\ntimer\n" % (folder, m)
                              for m in range(after - k + 1))
            headless_output([headless, "--seed", seed], script)
            for m in range(after - k + 1):
                surface = read_ppm_file("%s/c%d.ppm" % (folder, m))[2]
                if crop(surface, shown[0], shown[1]) == shown[2]:
                    return seed, k, m
    return None


def stretch_and_close(desktop, headless, folder):
    """A stretched picture, then closing the window."""
    program, window, seeds, started = start_program([desktop])
    window_id = window[0]
    step("resizing")
    xdotool("windowsize", window_id, 640, 480)
    if not wait_for(lambda: client_size(window_id) == (640, 480)):
        fail("the window did not take the size 640x480")

    def repainted():
        # Painted at the new size: the surface stretched over it.
        image = shoot(window_id)
        if not x11.UNDER_WM:
            return image if (image[0], image[1]) == (640, 480) and is_doubled(image) else None
        return image if unstretch(image, *outer_size(window_id)) is not None else None
    if wait_for(repainted) is None:
        fail("the 640x480 window does not show the surface stretched over it")
    ticks = ticks_since(started)
    seed, tick = find_in_headless(shown_surface(window_id), headless, seeds, ticks, folder,
                                  "stretched picture")
    print("640x480 client = headless surface of second %d after %d ticks, stretched over "
          "the outer %dx%d" % ((seed, tick) + outer_size(window_id)))
    step("closing the window")
    window_tool("close", window_id)
    status = wait_exit(program)
    if status != 0:
        fail("closing the window ended the program with status %d" % status)
    print("stretch, closing the window: ok")

