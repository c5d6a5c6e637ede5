#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A desktop session recorded under Xvfb and replayed by the headless program.

The session: the autopilot on, then off; zoom, pan, scheme and marker keys;
a left click and a right click; a resize to 640 x 480; Esc in a later
calendar second than the start-up (a new initialisation); the coordinates
box, with a key pressed in the main window while it is open (dropped, so not
recorded); Q. The replay's last surface equals the desktop's last picture
pixel for pixel; the recording cut after random lines replays without error;
a recording that cannot be created is refused with status 2; a write that
fails later is reported once and the program runs on.

--openbox: under the openbox window manager, where the recorded sizes are
the outer sizes with the decorations and the window shows part of the
stretched surface.

usage: record_replay_test.py [--openbox] DESKTOP HEADLESS X11_WINDOW_TOOL WORK_FOLDER
"""
import os
import random
import resource
import signal
import sys
import time

import desktop_x11 as dx  # the server, the window, keys and photographs
import launch  # noqa: E402  (tests/launch.py, on the path desktop_x11 sets)
from pictures import read_ppm_file, write_ppm  # noqa: E402

FOLDER = None
OUTER = None  # the window's outer size after the resize


def replay(headless, recording, script):
    return launch.run([headless, "--replay", recording], script)


def still_picture(window_id, outer):
    """The surface the window shows once it has shown the same one for a
    second (longer than the pause after the box, when nothing is painted)."""
    deadline = time.time() + 30
    since, previous = time.time(), None
    while time.time() < deadline:
        shot = dx.shoot(window_id)
        current = dx.unstretch(shot, *outer)
        if current is None or current != previous:
            since, previous = time.time(), current
        elif time.time() - since >= 1.0:
            return current
        time.sleep(0.2)
    write_ppm(os.path.join(FOLDER, "window.ppm"), shot)
    dx.fail("the window never showed one surface stretched over %dx%d for a second "
            "(window.ppm)" % outer)


def wait_for_client_size(window_id, size):
    deadline = time.time() + 10
    while time.time() < deadline and dx.client_size(window_id) != size:
        time.sleep(0.05)
    if dx.client_size(window_id) != size:
        dx.fail("the window did not take the size %dx%d" % size)


def record_session(desktop, recording):
    program, window, _, _ = dx.start_program([desktop, "--record", recording])
    window_id = window[0]
    started = int(time.time())
    time.sleep(0.5)  # the autopilot roams a few ticks
    dx.step("manual mode: keys and clicks")
    dx.press(window_id, "space")
    for key in ["z", "z", "h", "k", "c", "t"]:
        dx.press(window_id, key)
    dx.xdotool("mousemove", "--window", window_id, 100, 50)
    dx.xdotool("click", 1)
    dx.xdotool("click", 3)  # the autopilot on again
    time.sleep(0.4)
    dx.step("resizing")
    dx.xdotool("windowsize", window_id, 640, 480)
    wait_for_client_size(window_id, (640, 480))
    dx.press(window_id, "space")
    while int(time.time()) == started:
        time.sleep(0.05)
    dx.step("Esc in a new calendar second")
    dx.press(window_id, "Escape")
    time.sleep(0.3)
    box = dx.open_box(window_id)
    dx.press(window_id, "c")  # dropped while the box is open
    dx.dismiss_box(box)
    dx.press(window_id, "space")  # the autopilot off for the last picture
    # Under a window manager the client shows the part of the surface that
    # the stretch over the outer size puts there.
    outer = dx.outer_size(window_id)
    last = still_picture(window_id, outer)
    if not dx.UNDER_WM and (last[0], last[1]) != (320, 240):
        dx.fail("the 640x480 window shows only %dx%d of the surface" % last[:2])
    global OUTER
    OUTER = outer
    dx.press(window_id, "q")
    status = dx.wait_exit(program)
    if status != 0:
        dx.fail("Q ended the recording program with status %d" % status)
    return last


def check_replay(headless, recording, last, folder):
    with open(recording) as f:
        lines = f.read().splitlines()
    times = [line for line in lines if line.startswith("time ")]
    if len(set(times)) < 2:
        dx.fail("the recording has no calendar time for the Esc: %s" % times)
    size = "size %d %d" % OUTER
    for command in ["key Space", "key Z", "lclick 100 50", "rclick 100 50", size, "key Esc",
                    "key D", "timer"]:
        if command not in lines:
            dx.fail("the recording has no line %r" % command)
    if lines[-1] != "# key Q: the session ended here":
        dx.fail("the recording ends with %r" % lines[-1])
    surface = os.path.join(folder, "replayed.ppm")
    run = replay(headless, recording, "surface %s\nstate\n" % surface)
    if run.returncode != 0:
        dx.fail("the replay failed: " + run.stderr)
    replayed = read_ppm_file(surface)
    if dx.crop(replayed[2], last[0], last[1]) != last[2]:
        write_ppm(os.path.join(folder, "desktop.ppm"), last)
        dx.fail("the replay's last surface differs from the desktop's picture "
                "(desktop.ppm, replayed.ppm in %s)" % folder)
    if '"autopilot_on":0' not in run.stdout:
        dx.fail("the replay ends with the autopilot on: " + run.stdout)
    print("replay = the desktop's last picture, pixel for pixel (%d lines)" % len(lines))

    seed = random.randrange(1 << 30)
    chooser = random.Random(seed)
    for _ in range(3):
        cut = chooser.randrange(1, len(lines))
        cut_path = os.path.join(folder, "cut.rec")
        with open(cut_path, "w") as f:
            f.write("\n".join(lines[:cut]) + "\n")
        run = replay(headless, cut_path, "state\n")
        if run.returncode != 0 or run.stdout.count("state {") != 1:
            dx.fail("the recording cut after line %d (seed %d) does not replay: %s"
                    % (cut, seed, run.stderr))
    print("recordings cut after random lines replay (seed %d)" % seed)


def refused_file(desktop, folder):
    missing = os.path.join(folder, "no-such-folder", "x.rec")
    run = launch.run([desktop, "--record", missing], timeout=dx.WAIT)
    if run.returncode != 2 or len(run.stderr.splitlines()) != 1 or \
            "cannot create the recording" not in run.stderr:
        dx.fail("a recording that cannot be created: status %d, %r"
                % (run.returncode, run.stderr))
    print("a recording that cannot be created: status 2, one message")


def limit_file_size():
    # Past the limit a write fails with EFBIG instead of ending the program.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (400, 400))


def failed_write(desktop, headless, folder):
    recording = os.path.join(folder, "full.rec")
    errors = os.path.join(folder, "full.err")
    with open(errors, "w") as stderr:
        program, window, _, _ = dx.start_program([desktop, "--record", recording], stderr=stderr,
                                                 preexec_fn=limit_file_size)
    deadline = time.time() + 60
    while time.time() < deadline and "cannot write the recording" not in open(errors).read():
        time.sleep(0.1)
    if program.poll() is not None:
        dx.fail("the program ended when the recording failed")
    dx.check_moves(window[0], "after the recording failed")
    dx.press(window[0], "q")
    status = dx.wait_exit(program)
    said = open(errors).read().splitlines()
    if status != 0 or len(said) != 1 or "recording stopped" not in said[0]:
        dx.fail("a failed write: status %d, %r" % (status, said))
    run = replay(headless, recording, "state\n")
    if run.returncode != 0:
        dx.fail("what was recorded before the failed write does not replay: " + run.stderr)
    print("a failed write: said once, the program ran on, the part written replays")


def main():
    global FOLDER
    arguments = sys.argv[1:]
    dx.UNDER_WM = "--openbox" in arguments
    desktop, headless, dx.WINDOW_TOOL, folder = [a for a in arguments if a != "--openbox"]
    FOLDER = folder
    # Under the leak checker, no list of the suppressions used after the
    # program's own messages.
    if "LSAN_OPTIONS" in os.environ:
        os.environ["LSAN_OPTIONS"] += ":print_suppressions=0"
    os.makedirs(folder, exist_ok=True)
    with dx.on_display():
        recording = os.path.join(folder, "session.rec")
        last = record_session(desktop, recording)
        check_replay(headless, recording, last, folder)
        if not dx.UNDER_WM:
            refused_file(desktop, folder)
            failed_write(desktop, headless, folder)
    print("PASS")


if __name__ == "__main__":
    main()
