#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The deep window's latency, measured in the window itself: on an Xvfb
screen of its own the window is sized WxH (default 1920x1080) at the
Flake's centre at zoom 1e100 with 10^5 iterations, and turned by wheel
notches, in and out again about a point off its centre, each sent once the
last one's full picture is on the screen. The window logs, for each notch
(ZEPHYRQUILL_DEEP_LATENCY), the milliseconds from handling the event to
presenting the moved picture, the coarse pass and the full picture (a new
orbit each time: the centre moves); this prints them and their medians.
Not part of the test suite; pin it and hold the lock:

  flock /work/bench.lock taskset -c 7-14 bench/deep-window-latency.py \\
      build-bench/zephyrquill-deep [--threads 8] [--notches 9] [--size 1920x1080] \\
      [--software] [--inward]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

FLAKE_RE = ("-1.99996619445037030418434688506350579675531241540724851511761922944801584242342684"
            "381376129778868913812287046406560949864353810575744772166485672496092803920095332")
FLAKE_IM = ("3.0013824367909383240724973039775924987346831190773335270174257280120474975614823581"
            "185647299288414075519224186504978181625478529e-34")


def wait_for(condition, seconds=120, what="?"):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    sys.exit("deep-window-latency: timed out waiting for " + what)


def start_xvfb(width, height):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                               "%dx%dx24" % (width + 64, height + 64), "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("deep-window-latency: Xvfb did not start")
    return server, ":" + number


def xdotool(*arguments):
    return subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True,
                          capture_output=True, text=True).stdout


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("program")
    options.add_argument("--threads", type=int, default=8)
    options.add_argument("--notches", type=int, default=9)
    options.add_argument("--size", default="1920x1080")
    options.add_argument("--software", action="store_true", help="SDL's software renderer")
    options.add_argument("--inward", action="store_true",
                         help="every notch zooms in (deeper each time) instead of in and out")
    chosen = options.parse_args()
    width, height = (int(v) for v in chosen.size.split("x"))
    folder = tempfile.mkdtemp()
    location = os.path.join(folder, "flake-1e100.toml")
    with open(location, "w") as f:
        f.write('real = "%s"\nimag = "%s"\nzoom = "1e100"\niterations = 100000\n'
                % (FLAKE_RE, FLAKE_IM))
    log = os.path.join(folder, "latency.log")
    server, display = start_xvfb(width, height)
    env = dict(os.environ, DISPLAY=display, ZEPHYRQUILL_DEEP_LATENCY=log)
    if chosen.software:
        env.update(SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    os.environ["DISPLAY"] = display
    program = subprocess.Popen([chosen.program, "--threads", str(chosen.threads), location],
                               env=env)
    try:
        window = wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Zephyrquill Deep"],
            capture_output=True, text=True).stdout.split()[:1], what="the window")[0]
        xdotool("windowsize", window, width, height)
        wait_for(lambda: "%d %d" % (width, height) in xdotool("getwindowgeometry", "--shell",
                                                              window).replace("\nHEIGHT=", " "),
                 what="the window's size")
        xdotool("mousemove", "--window", window, width // 3, height // 3)
        lines = []
        for notch in range(chosen.notches + 1):  # the first one warms up
            xdotool("click", 4 if notch % 2 == 0 or chosen.inward else 5)
            wait_for(lambda: open(log).read().count("\n") > notch, what="notch %d" % notch)
            lines.append(open(log).read().splitlines()[notch])
    finally:
        program.terminate()
        program.wait()
        server.terminate()
        server.wait()
    figures = {"moved": [], "coarse": [], "full": []}
    for line in lines[1:]:
        print(line)
        words = line.split()
        for name in figures:
            value = words[words.index(name) + 1]
            if value != "-":
                figures[name].append(float(value))
    print("%s, %d threads, %d notches (medians): moved %.2f ms, coarse %.1f ms, full %.1f ms"
          % (chosen.size, chosen.threads, len(lines) - 1,
             *(statistics.median(figures[name]) if figures[name] else float("nan")
               for name in ("moved", "coarse", "full"))))


if __name__ == "__main__":
    main()
