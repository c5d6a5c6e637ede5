# SPDX-License-Identifier: MIT
"""Driving the desktop program on a virtual X server, for the tests under
Xvfb (desktop_xvfb_test.py, desktop_sharp_test.py, record_replay_test.py):
the server itself, started as the scripts start it (scripts/lib/xvfb.sh),
openbox, the program started until its window shows, the windows listed
(xwininfo), keys and clicks (xdotool), photographs (x11_window_tool), and
the stretch of the surface over the window undone.

Set WINDOW_TOOL to x11_window_tool, and UNDER_WM when openbox runs.
"""
import contextlib
import os
import re
import subprocess
import sys
import time

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, TESTS)
import launch  # noqa: E402  (tests/launch.py)
from pictures import read_ppm, stretch_spans  # noqa: E402

TITLE = "Zephyrquill 2a-3"
TICK = 0.120
WINDOW_TOOL = None  # x11_window_tool: photographs, covers and closes windows
UNDER_WM = False
# Every wait has a deadline a busy machine does not reach; waits end as soon
# as what they wait for is there.
WAIT = 30.0
XVFB_LIB = os.path.join(TESTS, "..", "scripts", "lib", "xvfb.sh")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb(core_fonts):
    """Xvfb on a display of its own, started by scripts/lib/xvfb.sh (a free
    display number, waited for until it takes clients); without core fonts
    when core_fonts is false. Returns (server, display) for stop_xvfb: the
    server is the shell that started Xvfb, and ends it (xvfb_stop) on
    SIGTERM."""
    options = [] if core_fonts else ["-fp", "built-ins"]
    server = launch.start(["sh", "-c", '. "$0" && xvfb_start "$@" || exit 1; '
                           'trap "xvfb_stop; exit 0" TERM; echo "$DISPLAY"; wait "$XVFB_PID"',
                           XVFB_LIB] + options, stdout=subprocess.PIPE)
    display = server.stdout.readline().decode().strip()
    server.stdout.close()
    if not display.startswith(":"):
        server.wait()
        fail("Xvfb did not start")
    return server, display


def stop_xvfb(server):
    """Ends the server, once the shell has ended it and collected it."""
    server.terminate()
    server.wait()


@contextlib.contextmanager
def on_display(core_fonts=True):
    """Runs the body with DISPLAY on a new Xvfb (start_xvfb), under openbox
    when UNDER_WM is set; ends both afterwards, whatever happened."""
    server, display = start_xvfb(core_fonts)
    os.environ["DISPLAY"] = display
    os.environ.pop("WAYLAND_DISPLAY", None)
    manager = None
    try:
        if UNDER_WM:
            manager = start_openbox()
        yield
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        stop_xvfb(server)


def start_openbox():
    manager = launch.start(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    # Ready once it frames a window of its own: on a new machine it announces
    # itself (_NET_SUPPORTING_WM_CHECK) seconds before it handles windows, and
    # a window mapped in between may never be mapped, which leaves the
    # program waiting in SDL_ShowWindow.
    ready = launch.run([WINDOW_TOOL, "managed", "30"], timeout=40)
    if ready.returncode != 0:
        manager.kill()
        fail("openbox did not start managing windows")
    return manager


def top_windows():
    """(id, name, width, height) of the windows that have a name, at any depth:
    under a window manager they are children of its frames."""
    tree = launch.run(["xwininfo", "-root", "-tree"], timeout=WAIT).stdout
    found = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "(.*)":.*?(\d+)x(\d+)\+', line)
        if m:
            found.append((int(m.group(1), 16), m.group(2), int(m.group(3)), int(m.group(4))))
    return found


def wait_for(condition, seconds=WAIT, step=0.05):
    """condition()'s first true value within the seconds, else None."""
    deadline = time.time() + seconds
    while True:
        value = condition()
        if value or time.time() > deadline:
            return value
        time.sleep(step)


def wait_for_window(name, seconds=WAIT):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for window in top_windows():
            if window[1] == name:
                return window
        time.sleep(0.05)
    return None


def window_gone(window_id, seconds=WAIT):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if all(w[0] != window_id for w in top_windows()):
            return True
        time.sleep(0.05)
    return False


def viewable(window_id):
    info = launch.run(["xwininfo", "-id", window_id], timeout=WAIT)
    return "Map State: IsViewable" in info.stdout


def start_program(argv, environment=None, stderr=None, preexec_fn=None):
    """The desktop program (argv: its path and options) started, once its
    window is up and viewable: (program, window, the calendar seconds its
    start-up may have seen, the time the window showed)."""
    first_second = int(time.time())
    program = launch.start(argv, env=environment, stderr=stderr, preexec_fn=preexec_fn)
    window = wait_for_window(TITLE)
    if window is None:
        program.kill()
        fail('no window titled "%s" appeared' % TITLE)
    seeds = range(first_second, int(time.time()) + 1)
    # The window is listed from its creation on, before it is mapped; keys
    # and the focus need it viewable.
    if not wait_for(lambda: viewable(window[0])):
        program.kill()
        fail("the window was never mapped")
    return program, window, seeds, time.time()


def wait_exit(program, seconds=WAIT):
    status = launch.ended(program, seconds)
    if status is None:
        fail("the program did not end")
    return status


def step(message):
    print("%.3f %s" % (time.time(), message), flush=True)


def xdotool(*arguments):
    try:
        done = launch.run(["xdotool"] + list(arguments), timeout=WAIT)
    except subprocess.TimeoutExpired as error:
        fail("xdotool %s: %s" % (" ".join(str(a) for a in arguments), error))
    if done.returncode != 0:
        fail("xdotool %s: status %d, %s" % (" ".join(str(a) for a in arguments),
                                            done.returncode, done.stderr))


def press(window_id, key):
    # Without a window manager the keyboard follows the pointer.
    xdotool("mousemove", "--window", window_id, 20, 20)
    xdotool("windowfocus", window_id)
    xdotool("key", key)


def shoot(window_id):
    shot = launch.run([WINDOW_TOOL, "shoot", window_id], b"", timeout=WAIT)
    if shot.returncode != 0:
        fail("cannot photograph the window: " + shot.stderr.decode())
    return read_ppm(shot.stdout)


def changed_picture(window_id, before, seconds=WAIT):
    """Waits for the window's picture to differ from before; the new one, or None."""
    return wait_for(lambda: (lambda shot: shot if shot[2] != before[2] else None)(
        shoot(window_id)), seconds)


def check_moves(window_id, what):
    # After the half-second pause that follows a box, ticks again.
    if changed_picture(window_id, shoot(window_id)) is None:
        fail("the picture does not move " + what)


def frame_extents(window_id):
    """(left, right, top, bottom) the window manager reports, zeros without one."""
    line = xprop("-id", window_id, "_NET_FRAME_EXTENTS")
    m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", line)
    return tuple(int(g) for g in m.groups()) if m else (0, 0, 0, 0)


def client_size(window_id):
    for w in top_windows():
        if w[0] == window_id:
            return w[2], w[3]
    fail("window 0x%x is gone" % window_id)


def outer_size(window_id):
    width, height = client_size(window_id)
    left, right, top, bottom = frame_extents(window_id)
    return width + left + right, height + top + bottom


def crop(surface, width, height):
    """The top left width x height pixels of a 320 x 240 surface."""
    if (width, height) == (320, 240):
        return surface
    return b"".join(surface[3 * 320 * y:3 * (320 * y + width)] for y in range(height))


def unstretch(image, outer_width, outer_height):
    """The part of the 320 x 240 surface a client area shows, the surface
    stretched over the outer size from its top left corner; None where the
    client's pixels are not such a stretch."""
    width, height, pixels = image
    columns = [span[0] for span in stretch_spans(320, outer_width)[:width]]
    rows = [span[0] for span in stretch_spans(240, outer_height)[:height]]
    first_column = {}
    for x, c in enumerate(columns):
        first_column.setdefault(c, x)
    first_row = {}
    for y, r in enumerate(rows):
        first_row.setdefault(r, y)
    shown_width, shown_height = columns[-1] + 1, rows[-1] + 1
    out = bytearray()
    for r in range(shown_height):
        y = first_row[r]
        for c in range(shown_width):
            x = first_column[c]
            out += pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    for y in range(height):
        for x in range(width):
            p = 3 * (y * width + x)
            q = 3 * (rows[y] * shown_width + columns[x])
            if pixels[p:p + 3] != out[q:q + 3]:
                return None
    return shown_width, shown_height, bytes(out)


def shown_surface(window_id):
    """The part of the surface the window's client area shows, unstretched."""
    shown = unstretch(shoot(window_id), *outer_size(window_id))
    if shown is None:
        fail("the window does not show the surface stretched over its outer size")
    return shown


def open_box(window_id):
    step("pressing D")
    press(window_id, "d")
    box = wait_for_window("Coordinates")
    if box is None:
        fail('D opened no box captioned "Coordinates"')
    return box


def dismiss_box(box, key="Return"):
    xdotool("mousemove", "--window", box[0], 5, 5)
    xdotool("windowfocus", box[0])
    xdotool("key", key)
    if not window_gone(box[0]):
        fail("the box did not close on " + key)


def window_tool(*arguments):
    """x11_window_tool with the arguments (cover, close); fails the test when
    it fails."""
    done = launch.run([WINDOW_TOOL] + list(arguments), timeout=WAIT)
    if done.returncode != 0:
        fail("x11_window_tool %s: status %d, %s" % (" ".join(str(a) for a in arguments),
                                                   done.returncode, done.stderr))


def xprop(*arguments):
    """What xprop says about the arguments."""
    return launch.run(["xprop"] + list(arguments), timeout=WAIT).stdout


def headless_output(argv, script):
    """Standard output of the headless program (argv: its path and options)
    after the script; fails the test when the program fails."""
    run = launch.run(argv, script)
    if run.returncode != 0:
        fail("headless run failed: " + run.stderr)
    return run.stdout
