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

usage: desktop_xvfb_test.py [--no-core-fonts] [--openbox] [--icon=PNG]
       DESKTOP HEADLESS X11_WINDOW_TOOL BOX_PICTURE_TOOL WORK_FOLDER
"""
import os
import signal
import sys
import time

import desktop_x11 as x11  # the server, the window, keys and photographs
from desktop_x11 import (TITLE, TICK, WAIT, changed_picture, check_moves, client_size, crop,
                         dismiss_box, fail, frame_extents, headless_output, open_box, outer_size,
                         press, shoot, shown_surface, start_program, step, top_windows, unstretch,
                         wait_exit, wait_for, wait_for_window, window_gone, window_tool, xdotool,
                         xprop)
import launch  # noqa: E402  (tests/launch.py, on the path desktop_x11 sets)
from pictures import read_png_rgb, read_ppm_file, read_ppms, write_ppm  # noqa: E402

BOX_TOOL = None  # box_picture_tool: draws the box as the program does
APP_ID = "io.github.zephyrquill.Zephyrquill"  # the menu entry's StartupWMClass
ICON = None  # --icon=PNG: the program's own 64 pixel icon, as the package installs it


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


def box_texts(headless, seeds, ticks):
    """The texts the shell formats for D after 0 .. ticks timer ticks."""
    texts = []
    for seed in seeds:
        said = headless_output([headless, "--seed", seed], "key D\ntimer\n" * (ticks + 1))
        for block in said.split("MessageBoxA Coordinates\n")[1:]:
            lines = [line[1:] for line in block.splitlines() if line.startswith("|")]
            if "\n".join(lines) not in texts:
                texts.append("\n".join(lines))
    return texts


def read_box_text(box_id, texts, folder):
    """The text of those whose box picture the box window shows."""
    drawn = launch.run([BOX_TOOL], "\0".join(texts).encode(), timeout=WAIT)
    if drawn.returncode != 0:
        fail("box_picture_tool failed: " + drawn.stderr.decode())
    pictures = read_ppms(drawn.stdout)
    deadline = time.time() + WAIT
    while True:
        photo = shoot(box_id)
        for text, picture in zip(texts, pictures):
            if picture == photo:
                return text
        if time.time() > deadline:
            break
        time.sleep(0.1)
    write_ppm(folder + "/box.ppm", photo)
    for picture in pictures:
        if picture[:2] == photo[:2]:
            write_ppm(folder + "/box_expected.ppm", picture)
            break
    fail("the box shows none of the %d texts the shell formats (see box.ppm, box_expected.ppm "
         "in %s)" % (len(texts), folder))


def check_still(window_id, still, what):
    if shoot(window_id)[2] != still[2]:
        fail("the picture " + what)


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


def missing_font(desktop, folder):
    """Without its font the box cannot be shown: the reason and the text go to
    standard error and the program goes on."""
    environment = dict(os.environ, ZEPHYRQUILL_BOX_FONT="/no/such/folder/DejaVuSans.ttf")
    with open(folder + "/missing_font.err", "w+") as errors:
        program, window, _, _ = start_program([desktop], environment, errors)
        time.sleep(0.2)
        press(window[0], "d")
        if wait_for_window("Coordinates", 1.5) is not None:
            fail("a box showed without its font and without core fonts")
        check_moves(window[0], "after D without a font")
        press(window[0], "q")
        status = wait_exit(program)
        errors.seek(0)
        said = errors.read()
    if status != 0:
        fail("Q ended the program with status %d" % status)
    for expected in ("/no/such/folder/DejaVuSans.ttf", "no message box can be shown",
                     "center: ("):
        if expected not in said:
            fail("standard error does not say %r:\n%s" % (expected, said))
    print("missing font: said so, went on:\n  " + said.strip().replace("\n", "\n  "))


def sdl_box_fallback(desktop, folder):
    """Without its font our box cannot be shown, and SDL's shows instead: Q
    pressed in the main window meanwhile is dropped; SIGTERM ends the program
    at once with 128 + 15 and leaves nothing of it behind."""
    environment = dict(os.environ, ZEPHYRQUILL_BOX_FONT="/no/such/folder/DejaVuSans.ttf")
    with open(folder + "/sdl_box.err", "w+") as errors:
        program, window, _, _ = start_program([desktop], environment, errors)
        window_id = window[0]
        time.sleep(0.2)
        box = open_box(window_id)
        press(window_id, "q")
        dismiss_box(box)
        time.sleep(0.5)
        if program.poll() is not None:
            fail("Q pressed while SDL's box was open reached the program")
        check_moves(window_id, "after SDL's box closed")
        open_box(window_id)
        sent = time.time()
        program.send_signal(signal.SIGTERM)
        status = wait_exit(program)
        took = time.time() - sent
        errors.seek(0)
        said = errors.read()
    if status != 128 + signal.SIGTERM:
        fail("SIGTERM with SDL's box open ended the program with status %d" % status)
    if not wait_for(lambda: all(w[1] not in (TITLE, "Coordinates") for w in top_windows())):
        fail("the program's windows stay after SIGTERM with SDL's box open")
    if "/no/such/folder/DejaVuSans.ttf" not in said:
        fail("standard error does not name the missing font:\n" + said)
    print("SDL's box instead: dropped input; SIGTERM: status %d after %.3f s, nothing left"
          % (status, took))


def ways_to_close_the_box(desktop):
    """A click on OK, Esc, Space and the window manager's close end the box too."""
    program, window, _, _ = start_program([desktop])
    window_id = window[0]
    time.sleep(0.2)
    for way in ("OK", "Escape", "space", "close"):
        box = open_box(window_id)
        width, height = client_size(box[0])
        if way == "OK":
            # The button's centre: 88 x 26, 12 pixels in from the right, in a
            # 44 pixels high strip along the bottom.
            xdotool("mousemove", "--window", box[0], width - 12 - 44, height - 22)
            xdotool("click", 1)
        elif way == "close":
            window_tool("close", box[0])
        else:
            xdotool("mousemove", "--window", box[0], 5, 5)
            xdotool("windowfocus", box[0])
            xdotool("key", way)
        if not window_gone(box[0]):
            fail("the box did not close on " + way)
        time.sleep(0.6)  # the half-second pause after the box
        if program.poll() is not None:
            fail("closing the box with %s ended the program" % way)
    press(window_id, "q")
    if wait_exit(program) != 0:
        fail("Q ended the program with a status other than 0")
    print("the box closes on OK, Esc, Space and its close button: ok")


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


def main():
    global BOX_TOOL, ICON
    arguments = sys.argv[1:]
    for a in arguments:
        if a.startswith("--icon="):
            ICON = a[len("--icon="):]
    core_fonts = "--no-core-fonts" not in arguments
    x11.UNDER_WM = "--openbox" in arguments
    arguments = [a for a in arguments if not a.startswith("--")]
    desktop, headless, x11.WINDOW_TOOL, BOX_TOOL, folder = arguments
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
