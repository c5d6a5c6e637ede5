#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The deep window's seeded flight, its Julia corner and its poster key
under Xvfb (the helpers of deep_window_test.py: xdotool, xclip).

Checks: `zephyrquill-deep --seed 2 --steps K` flies from the start and
stops where `zephyrquill-deep fly --seed 2 --steps K` at the window's size
gets to; J frames the Julia set of the point under the pointer in the top
right corner, drawn anew as the pointer moves, and J again takes it away;
P writes a poster of the view (--poster WxH, --supersample 2) that is the
picture `render --supersample 2` gives for its location and size; bad
window options are refused with one line and status 2.

usage: deep_window_tools_test.py DEEP_PROGRAM X11_WINDOW_TOOL WORK_FOLDER
"""
import glob
import os
import sys
import tomllib

import deep_window_test as deep  # start_window, copied, check_same
import desktop_x11 as desktop
import launch  # noqa: E402  (tests/launch.py)
from pictures import read_png_rgb  # noqa: E402

fail = desktop.fail
step = desktop.step
STEPS = 400
POSTER = (64, 40)


def check_refusals(program_path):
    step("bad window options")
    for arguments, says in ((["--seed", "x"], "--seed 'x'"), (["--steps", "5"], "--seed N"),
                            (["--supersample", "5"], "--supersample '5'"),
                            (["--poster", "0x9"], "--poster '0x9'"), (["--bogus"], "--bogus")):
        run = launch.run([program_path] + arguments)
        if run.returncode != 2 or says not in run.stderr or run.stderr.count("\n") != 1:
            fail("%s: status %d, %r" % (arguments, run.returncode, run.stderr))


def check_flight(program_path, window_id, folder, width, height):
    step("--seed 2 --steps %d: the flight of fly at the window's size" % STEPS)
    out = os.path.join(folder, "flight.toml")
    run = launch.run([program_path, "fly", "--seed", "2", "--steps", str(STEPS), "--size",
                      "%dx%d" % (width, height), "--out", out])
    if run.returncode != 0:
        fail("fly: " + run.stderr)
    with open(out, "rb") as f:
        expected = tomllib.load(f)
    last = [None]

    def arrived():
        last[0] = deep.copied(window_id, folder)
        return last[0] == expected
    if not desktop.wait_for(arrived, seconds=180):
        fail("the window's flight is at %r, fly's at %r" % (last[0], expected))
    deep.check_same(deep.copied(window_id, folder), expected, "once the flight stopped")


def corner(shot, width, height):
    """The white frame of the Julia corner and what it holds, as the window
    draws it: height / 3 high, 4:3, 8 pixels from the top right."""
    w, h, pixels = shot
    inner_h = max(16, height // 3)
    inner_w = inner_h * 4 // 3
    left, top = width - inner_w - 9, 7
    frame = set()
    inside = []
    for y in range(top, top + inner_h + 2):
        for x in range(left, left + inner_w + 2):
            rgb = pixels[3 * (y * w + x):3 * (y * w + x) + 3]
            edge = y in (top, top + inner_h + 1) or x in (left, left + inner_w + 1)
            (frame.add(rgb) if edge else inside.append(rgb))
    return frame == {b"\xff\xff\xff"}, b"".join(inside)


def check_julia(window_id, width, height):
    step("J: the Julia set of the point under the pointer, in a corner")
    desktop.press(window_id, "j")
    framed = desktop.wait_for(lambda: (lambda c: c if c[0] else None)(
        corner(desktop.shoot(window_id), width, height)))
    if not framed:
        fail("J drew no corner")
    if len(set(framed[1][i:i + 3] for i in range(0, len(framed[1]), 3))) < 8:
        fail("the corner holds no Julia set")
    desktop.xdotool("mousemove", "--window", window_id, width // 3, height // 2)
    if not desktop.wait_for(lambda: (lambda c: c[0] and c[1] != framed[1])(
            corner(desktop.shoot(window_id), width, height))):
        fail("the corner did not follow the pointer")
    desktop.press(window_id, "j")
    if not desktop.wait_for(lambda: not corner(desktop.shoot(window_id), width, height)[0]):
        fail("J again left the corner")


def check_poster(program_path, window_id, folder):
    step("P: a supersampled poster, the picture render gives")
    desktop.press(window_id, "p")
    posters = desktop.wait_for(lambda: glob.glob(os.path.join(folder,
                                                              "zephyrquill-deep-poster-*.png")),
                               seconds=120)
    if not posters:
        fail("P wrote no poster in the current folder")
    reference = os.path.join(folder, "poster-reference.png")
    run = launch.run([program_path, "render", "--location", posters[0], "--size",
                      "%dx%d" % POSTER, "--supersample", "2", "--out", reference])
    if run.returncode != 0:
        fail("render of the poster's location: " + run.stderr)
    if read_png_rgb(posters[0]) != read_png_rgb(reference):
        fail("the poster is not the picture render --supersample 2 gives")


def main():
    program_path, desktop.WINDOW_TOOL, folder = sys.argv[1:4]
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "zephyrquill-deep-*.png")):
        os.remove(old)
    check_refusals(program_path)
    desktop.TITLE = "Zephyrquill Deep"
    with desktop.on_display():
        program, window = deep.start_window(
            program_path, folder, "--seed", "2", "--steps", str(STEPS), "--poster",
            "%dx%d" % POSTER, "--supersample", "2")
        try:
            window_id, width, height = window[0], window[2], window[3]
            check_flight(program_path, window_id, folder, width, height)
            check_julia(window_id, width, height)
            check_poster(program_path, window_id, folder)
            desktop.press(window_id, "ctrl+q")
            deep.check_same(desktop.wait_exit(program, 60), 0, "the status after Ctrl+Q")
        finally:
            launch.stop(program)
    print("PASS")


if __name__ == "__main__":
    main()
