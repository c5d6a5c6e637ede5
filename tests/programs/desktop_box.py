# SPDX-License-Identifier: MIT
"""The coordinates box of the desktop window under Xvfb: its text read back
from its pixels, the picture standing still behind it, the box without its
font (the reason on standard error, or SDL's box instead), and the ways to
close it under a window manager.

Set BOX_TOOL to box_picture_tool, which draws the box as the program does."""
import os
import signal
import time

from desktop_x11 import (TITLE, WAIT, check_moves, client_size, dismiss_box, fail,
                         headless_output, open_box, press, shoot, start_program, top_windows,
                         wait_exit, wait_for, wait_for_window, window_gone, window_tool, xdotool)
import launch  # noqa: E402  (tests/launch.py, on the path desktop_x11 sets)
from pictures import read_ppms, write_ppm  # noqa: E402

BOX_TOOL = None  # box_picture_tool: draws the box as the program does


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

