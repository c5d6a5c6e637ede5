#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Large pictures show their progress through the pipeline on a terminal,
and only there: a poster of the headless program and a deep render, each
with standard error on a terminal (the per cent climbs to 100 and the file
is written) and in a pipe (nothing but what the run says anyway).

usage: terminal_progress_test.py HEADLESS DEEP WORK_FOLDER
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import launch  # noqa: E402  (tests/launch.py)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    headless, deep, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    poster = os.path.join(work, "poster.ppm")
    render = os.path.join(work, "render.ppm")
    cases = [
        ("poster", [headless], "poster 640 480 %s\n" % poster, poster),
        ("rendering", [deep, "render", "--re", "-0.75", "--im", "0", "--zoom", "1",
                       "--iterations", "200", "--size", "160x120", "--out", render], "", render),
    ]
    for label, argv, script, path in cases:
        for old in (poster, render):
            if os.path.exists(old):
                os.remove(old)
        status, seen = launch.run_on_terminal(argv, script)
        shown = [int(p) for p in re.findall(label + r" +(\d+)%", seen)]
        if status != 0 or not os.path.exists(path):
            fail("%s on a terminal: status %s, file %s; it said %r"
                 % (label, status, os.path.exists(path), seen))
        if not shown or shown[-1] != 100 or shown != sorted(shown):
            fail("%s on a terminal: per cents %s, not climbing to 100 (%r)" % (label, shown, seen))
        os.remove(path)
        piped = launch.run(argv, script)
        if piped.returncode != 0 or not os.path.exists(path) or "%" in piped.stderr:
            fail("%s in a pipe: status %d, file %s, standard error %r"
                 % (label, piped.returncode, os.path.exists(path), piped.stderr))
        print("ok: %s on a terminal shows %d steps up to 100%%, nothing in a pipe"
              % (label, len(shown)))


if __name__ == "__main__":
    main()
