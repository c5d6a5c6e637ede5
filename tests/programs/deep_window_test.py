#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The deep explorer's window (zephyrquill-deep with no command) under Xvfb,
driven with xdotool, its location read from the clipboard with xclip after
Ctrl+C.

Checks: opened with a location file, the window "Zephyrquill Deep" (WM_CLASS
the deep explorer's id, the program's icon) is at the file's location;
Ctrl+S writes the picture `render` gives for that location and size, with
the location in it; a wheel notch zooms by the square root of 2 about the
pointer (the point under it stays within a thousandth of a pixel); a drag
pans by the dragged distance; Alt+Left and Alt+Right return to the places
before and after exactly; Ctrl+V goes to a pasted location, and a pasted
text that is no location changes nothing; while a render that takes minutes
runs, the window answers Ctrl+C at once (the pending Ctrl+S has written
nothing: the render still runs), and Ctrl+Q ends it with status 0. Home shows
the whole set with automatic iterations, raised as the wheel zooms into the
seahorse valley; Space flies the autopilot deeper from there, and a second
Space leaves the view where it stopped. Opened
with the saved PNG, the window is at its place; closing the window ends it
with status 0. Without a display, or with a file that holds no location,
the program says so and ends with status 1 or 2.

usage: deep_window_test.py DEEP_PROGRAM X11_WINDOW_TOOL WORK_FOLDER
"""
import decimal
import glob
import os
import re
import sys
import tomllib

import desktop_x11 as desktop  # the server, the window, keys
import launch  # noqa: E402  (tests/launch.py, on the path desktop_x11 sets)
from pictures import read_png_rgb  # noqa: E402

APP_ID = "io.github.zephyrquill.ZephyrquillDeep"
fail = desktop.fail
step = desktop.step
decimal.getcontext().prec = 400

START = {"real": "-0.743643887037151", "imag": "0.131825904205330", "zoom": "1000",
         "iterations": 3000}
# Near the cusp at 1/4 the orbits, inside and out, take a million iterations
# to settle: a render of minutes on any machine.
SLOW = {"real": "0.25", "imag": "0", "zoom": "1e5", "iterations": 1000000}
# SDL's own software renderer, on a window surface of its own: Xvfb's
# OpenGL (Mesa's, loaded and unloaded by SDL) keeps allocations that the
# sanitized run's leak checker reports.
RENDERER = {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}


def toml(location):
    return 'real = "%s"\nimag = "%s"\nzoom = "%s"\niterations = %d\n' % (
        location["real"], location["imag"], location["zoom"], location["iterations"])


def set_clipboard(text, folder):
    path = os.path.join(folder, "clipboard.txt")
    with open(path, "w") as f:
        f.write(text)
    # xclip stays on in the background to hand the text over; its first
    # process ends at once, before the one left takes the clipboard: until
    # the text is there, that one could still take it from the window.
    if launch.ended(launch.start(["xclip", "-selection", "clipboard", "-i", path],
                                 stderr=launch.subprocess.DEVNULL), desktop.WAIT) != 0:
        fail("xclip could not set the clipboard")
    if not desktop.wait_for(lambda: clipboard() == text):
        fail("the clipboard never held the text xclip was given")


def clipboard():
    done = launch.run(["xclip", "-selection", "clipboard", "-o"], timeout=desktop.WAIT)
    return done.stdout if done.returncode == 0 else None


def copied(window_id, folder):
    """The window's location as Ctrl+C copies it, read by xclip."""
    set_clipboard("(not yet copied)", folder)
    desktop.press(window_id, "ctrl+c")
    text = desktop.wait_for(lambda: (lambda t: t if t and t != "(not yet copied)" else None)(
        clipboard()))
    if text is None:
        fail("Ctrl+C put nothing on the clipboard")
    try:
        return tomllib.loads(text)
    except tomllib.TOMLDecodeError as error:
        fail("the copied location is no TOML (%s): %r" % (error, text))


def pixel(location, height):
    return 4 / (decimal.Decimal(location["zoom"]) * height)


def point_at(location, width, height, x, y):
    """The point of pixel (x, y) of the window's picture."""
    p = pixel(location, height)
    return (decimal.Decimal(location["real"]) + (decimal.Decimal(x) + decimal.Decimal("0.5")
                                                 - decimal.Decimal(width) / 2) * p,
            decimal.Decimal(location["imag"]) - (decimal.Decimal(y) + decimal.Decimal("0.5")
                                                 - decimal.Decimal(height) / 2) * p)


def check_same(got, expected, what):
    if got != expected:
        fail("%s: %r, not %r" % (what, got, expected))


def saved_pictures(folder):
    return sorted(p for p in glob.glob(os.path.join(folder, "zephyrquill-deep-*.png"))
                  if re.fullmatch(r"zephyrquill-deep-\d{8}-\d{6}(-\d+)?\.png",
                                  os.path.basename(p)))


def start_window(program_path, folder, *arguments):
    """The program started in the folder, once its window shows: (program,
    (id, name, width, height)). Only a window that is mapped counts: SDL may
    make the window anew for its renderer."""
    program = launch.start([program_path] + list(arguments),
                           env=dict(os.environ, PWD=folder, **RENDERER),
                           preexec_fn=lambda: os.chdir(folder))
    window = desktop.wait_for(lambda: next(
        (w for w in desktop.top_windows() if w[1] == desktop.TITLE and desktop.viewable(w[0])),
        None))
    if window is None:
        launch.stop(program)
        fail('no window "%s" showed' % desktop.TITLE)
    return program, window


def check_identity(window_id):
    wm_class = launch.run(["xprop", "-id", window_id, "WM_CLASS"], timeout=desktop.WAIT).stdout
    if APP_ID not in wm_class:
        fail("WM_CLASS is not the deep explorer's id: " + wm_class)
    icon = launch.run(["xprop", "-id", window_id, "-notype", "_NET_WM_ICON"],
                      timeout=desktop.WAIT).stdout
    if "_NET_WM_ICON" not in icon or "not found" in icon:
        fail("the window has no icon")


def check_saved_picture(program_path, window_id, folder, width, height):
    step("Ctrl+S: the picture render gives")
    desktop.press(window_id, "ctrl+s")
    saved = desktop.wait_for(lambda: saved_pictures(folder), seconds=120)
    if not saved:
        fail("Ctrl+S saved no picture in the current folder")
    reference = os.path.join(folder, "reference.png")
    run = launch.run([program_path, "render", "--location", saved[0], "--size",
                      "%dx%d" % (width, height), "--out", reference])
    if run.returncode != 0:
        fail("render of the saved picture's location: " + run.stderr)
    if read_png_rgb(saved[0]) != read_png_rgb(reference):
        fail("the saved picture is not the one render gives for its location and size")
    return saved[0]


def check_wheel(window_id, folder, width, height):
    step("the wheel zooms about the pointer")
    before = copied(window_id, folder)
    x, y = 700, 150
    desktop.xdotool("mousemove", "--window", window_id, x, y)
    desktop.xdotool("click", 4)
    after = copied(window_id, folder)
    ratio = decimal.Decimal(after["zoom"]) / decimal.Decimal(before["zoom"])
    if abs(ratio - decimal.Decimal(2).sqrt()) > decimal.Decimal("1e-12"):
        fail("a wheel notch zoomed by %s" % ratio)
    old, new = point_at(before, width, height, x, y), point_at(after, width, height, x, y)
    drift = max(abs(old[0] - new[0]), abs(old[1] - new[1])) / pixel(after, height)
    if drift > decimal.Decimal("0.001"):
        fail("the point under the pointer moved by %s pixels" % drift)
    return after


def check_drag(window_id, folder, height, before):
    step("a drag pans by the distance dragged")
    desktop.xdotool("mousemove", "--window", window_id, 300, 300)
    desktop.xdotool("mousedown", 1)
    for x, y in ((320, 290), (340, 275), (360, 260)):
        desktop.xdotool("mousemove", "--window", window_id, x, y)
    desktop.xdotool("mouseup", 1)
    after = copied(window_id, folder)
    p = pixel(before, height)
    expected = (decimal.Decimal(before["real"]) - 60 * p, decimal.Decimal(before["imag"]) - 40 * p)
    got = (decimal.Decimal(after["real"]), decimal.Decimal(after["imag"]))
    drift = max(abs(got[0] - expected[0]), abs(got[1] - expected[1])) / p
    if drift > decimal.Decimal("0.001") or after["zoom"] != before["zoom"]:
        fail("dragged 60 right and 40 up, the view is at %r (from %r)" % (after, before))
    return after


def check_places(window_id, folder, before, after):
    step("Back and Forward")
    desktop.press(window_id, "alt+Left")
    check_same(copied(window_id, folder), before, "Alt+Left after the drag")
    desktop.press(window_id, "alt+Right")
    check_same(copied(window_id, folder), after, "Alt+Right after Alt+Left")


def check_paste(window_id, folder):
    step("Ctrl+V")
    set_clipboard("real = -1.25\nimag = 0.0625\nzoom = 8\niterations = 500\n", folder)
    desktop.press(window_id, "ctrl+v")
    pasted = copied(window_id, folder)
    check_same(pasted, {"real": "-1.25", "imag": "0.0625", "zoom": "8", "iterations": 500},
               "after Ctrl+V")
    set_clipboard("just some words", folder)
    desktop.press(window_id, "ctrl+v")
    check_same(copied(window_id, folder), pasted, "after pasting a text that is no location")


def check_automatic_iterations(window_id, folder, width, height):
    step("Home: the whole set, iterations raised by themselves as the view goes deeper")
    desktop.press(window_id, "Home")
    home = copied(window_id, folder)
    check_same((home["real"], home["imag"], home["zoom"]), ("-0.75", "0", "1"), "Home")
    # Into the seahorse valley, where the orbits escape ever later as the
    # view narrows: twenty notches about -0.7453 + 0.1127i.
    p = 4 / height
    x, y = round(width / 2 - 0.5 + 0.0047 / p), round(height / 2 - 0.5 - 0.1127 / p)
    desktop.xdotool("mousemove", "--window", window_id, x, y)
    for _ in range(20):
        desktop.xdotool("click", 4)
    raised = desktop.wait_for(lambda: (lambda got: got if got["iterations"] > home["iterations"]
                                       else None)(copied(window_id, folder)), seconds=120)
    if raised is None:
        fail("the iterations stayed at %d at zoom 1024" % home["iterations"])
    check_same(raised["zoom"], "1.024e3", "twenty notches from Home")


def check_autopilot(window_id, folder):
    step("Space: the autopilot flies deeper; Space again stops it where it is")
    start = copied(window_id, folder)
    desktop.press(window_id, "space")
    deeper = desktop.wait_for(lambda: (lambda got: got if decimal.Decimal(got["zoom"]) >
                                       decimal.Decimal(start["zoom"]) else None)(
        copied(window_id, folder)), seconds=120)
    if deeper is None:
        fail("the autopilot stayed at zoom %s" % start["zoom"])
    desktop.press(window_id, "space")
    stopped = copied(window_id, folder)
    # Saved only once the picture of the place is done: the flight, were it
    # still on, would have taken its next step by then.
    saved_before = saved_pictures(folder)
    desktop.press(window_id, "ctrl+s")
    if not desktop.wait_for(lambda: saved_pictures(folder) != saved_before, seconds=120):
        fail("the picture where the autopilot stopped was never done")
    for _ in range(2):
        check_same(copied(window_id, folder), stopped, "after Space stopped the autopilot")


def check_answers_while_rendering(program, window_id, folder):
    step("a key answered while a long render runs")
    set_clipboard(toml(SLOW), folder)
    desktop.press(window_id, "ctrl+v")
    saved_before = saved_pictures(folder)
    desktop.press(window_id, "ctrl+s")  # saved only once the picture is done
    check_same(copied(window_id, folder), SLOW, "Ctrl+C during the render")
    if saved_pictures(folder) != saved_before:
        fail("the render of minutes was done before Ctrl+C was answered")
    desktop.press(window_id, "ctrl+q")
    check_same(desktop.wait_exit(program, 60), 0, "the status after Ctrl+Q during a render")


def check_refusals(program_path, folder):
    step("no display; a file that holds no location")
    quiet = {k: v for k, v in os.environ.items()
             if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    run = launch.run([program_path], env=quiet)
    if run.returncode != 1 or "no display" not in run.stderr:
        fail("without a display: status %d, %r" % (run.returncode, run.stderr))
    words = os.path.join(folder, "words.toml")
    with open(words, "w") as f:
        f.write("no location here\n")
    run = launch.run([program_path, words])
    if run.returncode != 2 or "cannot open " + words not in run.stderr:
        fail("a file without a location: status %d, %r" % (run.returncode, run.stderr))


def main():
    program_path, desktop.WINDOW_TOOL, folder = sys.argv[1:4]
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    for old in saved_pictures(folder):
        os.remove(old)
    start = os.path.join(folder, "start.toml")
    with open(start, "w") as f:
        f.write(toml(START))
    check_refusals(program_path, folder)
    desktop.TITLE = "Zephyrquill Deep"
    with desktop.on_display():
        program, window = start_window(program_path, folder, start)
        try:
            window_id, width, height = window[0], window[2], window[3]
            check_identity(window_id)
            check_same(copied(window_id, folder), START, "opened with a location file")
            saved = check_saved_picture(program_path, window_id, folder, width, height)
            zoomed = check_wheel(window_id, folder, width, height)
            dragged = check_drag(window_id, folder, height, zoomed)
            check_places(window_id, folder, zoomed, dragged)
            check_paste(window_id, folder)
            check_automatic_iterations(window_id, folder, width, height)
            check_autopilot(window_id, folder)
            check_answers_while_rendering(program, window_id, folder)
        finally:
            launch.stop(program)
        step("opened with the saved picture; closed")
        program, window = start_window(program_path, folder, saved)
        try:
            check_same(copied(window[0], folder), START, "opened with the saved picture")
            launch.run([desktop.WINDOW_TOOL, "close", window[0]], timeout=desktop.WAIT)
            check_same(desktop.wait_exit(program), 0, "the status after closing the window")
        finally:
            launch.stop(program)
    print("PASS")


if __name__ == "__main__":
    main()
