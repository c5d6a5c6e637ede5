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

The box's text is read back from its pixels: the photograph must equal the
box box_picture_tool draws, with the same code and font, for the text the
headless program's shell formats after the same number of ticks. Keys
pressed in the main window while the box is open are dropped, and the
picture is repainted when uncovered.

With core fonts and the box's font missing, SDL's box shows instead; input
is dropped there too, and SIGTERM ends the program at once with status 143.

--no-core-fonts: the X server has no core fonts (SDL's own box cannot be
shown there); SIGTERM and SIGHUP with the box open and SIGINT without it end
the program with status 0 at once; with its font missing no box shows, the
reason is on standard error and the program goes on.
--openbox: under the openbox window manager: the outer size is the client
size plus the decorations it reports, the client shows the top left of the
picture stretched over the outer size, and clicks map to the right pixels;
the box also closes on a click on OK, Esc, Space and its close button.

Every variant: the window's WM_CLASS is the program's id (the menu entry's
StartupWMClass) and its _NET_WM_ICON the program's own icon, 32 pixels or
more, equal to the PNG --icon names.

The checks of the pictures are in desktop_pictures.py, those of the box in
desktop_box.py.

usage: desktop_xvfb_test.py [--no-core-fonts] [--openbox] [--icon=PNG]
       DESKTOP HEADLESS X11_WINDOW_TOOL BOX_PICTURE_TOOL WORK_FOLDER
"""
import os
import signal
import sys
import time

import desktop_box
import desktop_x11 as x11  # the server, the window, keys and photographs
from desktop_box import (box_texts, check_still, missing_font, read_box_text, sdl_box_fallback,
                         ways_to_close_the_box)
from desktop_pictures import (click, find_in_headless, painted_surface, stretch_and_close,
                              ticks_since)
from desktop_x11 import (changed_picture, check_moves, dismiss_box, fail, frame_extents, open_box,
                         outer_size, press, shoot, start_program, step, wait_exit, wait_for,
                         window_tool, xprop)
from pictures import read_png_rgb  # noqa: E402  (tests/pictures.py, on the path desktop_x11 sets)

APP_ID = "io.github.zephyrquill.Zephyrquill"  # the menu entry's StartupWMClass
ICON = None  # --icon=PNG: the program's own 64 pixel icon, as the package installs it


def picture_and_box(desktop, headless, folder):
    """The picture, the box and its text, input dropped meanwhile, Q."""
    program, window, seeds, started = start_program([desktop])
    window_id = window[0]
    if x11.UNDER_WM:
        # The manager frames the window a moment after it appears.
        extents = wait_for(lambda: (lambda e: e if e != (0, 0, 0, 0) else None)(
            frame_extents(window_id))) or (0, 0, 0, 0)
        if extents == (0, 0, 0, 0):
            fail("openbox reports no decorations")
        if outer_size(window_id) != (320, 240):
            fail("client %dx%d plus decorations %s is not the outer 320x240"
                 % (window[2], window[3], extents))
        print("client %dx%d, decorations (left, right, top, bottom) %s" % (window[2], window[3],
                                                                          extents))
    elif (window[2], window[3]) != (320, 240):
        fail("window is %dx%d, not 320x240" % (window[2], window[3]))
    check_class_and_icon(window_id)
    step("window up")
    first = painted_surface(window_id)
    ticks = ticks_since(started)
    if changed_picture(window_id, shoot(window_id)) is None:
        fail("the picture does not move")
    seed, tick = find_in_headless(first, headless, seeds, ticks, folder, "start-up picture")
    print("window picture = headless surface of calendar second %d after %d ticks"
          % (seed, tick))

    box = open_box(window_id)
    ticks = ticks_since(started)
    props = xprop("-id", box[0])
    if "window id # 0x%x" % window_id not in props:
        fail("the box is not transient for the main window:\n" + props)
    if "_NET_WM_STATE_MODAL" not in props:
        fail("the box is not modal:\n" + props)
    text = read_box_text(box[0], box_texts(headless, seeds, ticks), folder)
    print("box text read back from its pixels:\n  " + text.replace("\n", "\n  "))
    still = shoot(window_id)
    time.sleep(0.8)
    check_still(window_id, still, "moves while the box is open")
    window_tool("cover", window_id)
    if not wait_for(lambda: shoot(window_id)[2] == still[2]):
        fail("the picture is not repainted when uncovered while the box is open")
    step("pressing Q in the main window while the box is open")
    press(window_id, "q")
    step("dismissing the box")
    dismiss_box(box)
    time.sleep(0.5)
    if program.poll() is not None:
        fail("Q pressed while the box was open reached the program (status %d)"
             % program.returncode)
    check_moves(window_id, "after the box closed")

    step("pressing Q")
    press(window_id, "q")
    status = wait_exit(program)
    if status != 0:
        fail("Q ended the program with status %d" % status)
    print("D box, its text, still picture, dropped input, Q: ok")


def check_class_and_icon(window_id):
    """WM_CLASS is the program's id, and _NET_WM_ICON the program's own icon."""
    props = xprop("-id", window_id, "-notype", "WM_CLASS")
    if props.strip() != 'WM_CLASS = "%s", "%s"' % (APP_ID, APP_ID):
        fail("the window's class is not %s: %s" % (APP_ID, props))
    line = xprop("-id", window_id, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON")
    numbers = [int(n) for n in line.split("=", 1)[1].split(",")] if "=" in line else []
    if len(numbers) < 2 or numbers[0] < 32 or len(numbers) < 2 + numbers[0] * numbers[1]:
        fail("the window has no icon of 32 pixels or more: " + line[:200])
    width, height = numbers[0], numbers[1]
    shown = b"".join(bytes(((n >> 16) & 255, (n >> 8) & 255, n & 255))
                     for n in numbers[2:2 + width * height])
    if ICON is not None and (width, height, shown) != read_png_rgb(ICON):
        fail("the window's %dx%d icon is not the program's icon %s" % (width, height, ICON))
    print("WM_CLASS %s; icon %dx%d, the program's own" % (APP_ID, width, height))


def signals(desktop):
    """Each quit signal ends the program at once with status 0, box open or not."""
    for number, name, with_box in ((signal.SIGTERM, "SIGTERM", True),
                                   (signal.SIGHUP, "SIGHUP", True),
                                   (signal.SIGINT, "SIGINT", False)):
        program, window, _, _ = start_program([desktop])
        time.sleep(0.2)
        if with_box:
            open_box(window[0])
        sent = time.time()
        program.send_signal(number)
        status = wait_exit(program)  # nothing else happens that could end it
        took = time.time() - sent
        if status != 0:
            fail("%s ended the program with status %d" % (name, status))
        print("%s%s: status 0 after %.3f s" % (name, " with the box open" if with_box else "",
                                               took))


def main():
    global ICON
    arguments = sys.argv[1:]
    for a in arguments:
        if a.startswith("--icon="):
            ICON = a[len("--icon="):]
    core_fonts = "--no-core-fonts" not in arguments
    x11.UNDER_WM = "--openbox" in arguments
    arguments = [a for a in arguments if not a.startswith("--")]
    desktop, headless, x11.WINDOW_TOOL, desktop_box.BOX_TOOL, folder = arguments
    os.makedirs(folder, exist_ok=True)
    os.environ.pop("ZEPHYRQUILL_BOX_FONT", None)
    with x11.on_display(core_fonts):
        picture_and_box(desktop, headless, folder)
        if core_fonts and not x11.UNDER_WM:
            sdl_box_fallback(desktop, folder)
        if not core_fonts:
            signals(desktop)
            missing_font(desktop, folder)
        if x11.UNDER_WM:
            ways_to_close_the_box(desktop)
            click(desktop, headless, folder)
        if core_fonts:  # the fonts make no difference to it
            stretch_and_close(desktop, headless, folder)
    print("PASS")


if __name__ == "__main__":
    main()
