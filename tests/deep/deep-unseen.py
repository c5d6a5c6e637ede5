#!/usr/bin/env python3
"""The deep engine on locations the tests never saw.

Each test location (tests/deep/locations.txt, those without a fault) gets its
centre moved by a random fraction of its view (uniform in +-0.4 of the
height on each axis) and its zoom multiplied by 10^0.5 .. 10^3; both programs
render it small (48x36, or 24x18 past 40,000 iterations) and deep-compare.sh
prints the agreement. Seeded, so a figure can be quoted and repeated:

  tests/deep/deep-unseen.py build/zephyrquill-deep build/tests/deep/deep_direct [SEED]
"""
import os
import random
import subprocess
import sys
from decimal import Decimal, getcontext

HERE = os.path.dirname(os.path.abspath(__file__))


def read_locations(path):
    locations, current = [], None
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            if key == "name":
                current = {"name": value}
                locations.append(current)
            elif current is not None and key and not key.startswith("#"):
                current[key] = value
    return locations


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    engine, direct = sys.argv[1], sys.argv[2]
    random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 28)
    getcontext().prec = 1400  # every digit of the deepest test location and more
    failures = 0
    for location in read_locations(os.path.join(HERE, "locations.txt")):
        if "fault" in location:
            continue
        zoom = Decimal(location["zoom"])
        height = 4 / zoom
        re = Decimal(location["re"]) + Decimal(random.uniform(-0.4, 0.4)) * height
        im = Decimal(location["im"]) + Decimal(random.uniform(-0.4, 0.4)) * height
        deeper = zoom * Decimal(10) ** Decimal(random.uniform(0.5, 3))
        n = int(location["iterations"])
        size = "48x36" if n <= 40000 else "24x18"
        run = subprocess.run(["sh", os.path.join(HERE, "deep-compare.sh"), engine, direct,
                              str(re), str(im), format(deeper, ".6e"), str(n), size,
                              "--threads", "3"], capture_output=True, text=True)
        verdict = [line for line in run.stdout.splitlines()
                   if line.startswith(("agrees", "DISAGREES"))]
        failures += run.returncode != 0
        print("%s moved, zoom %s, %d iterations, %s: %s" %
              (location["name"], format(deeper, ".3e"), n, size,
               verdict[0] if verdict else run.stderr.strip()[-300:]), flush=True)
        if run.returncode != 0:
            print("  re %s im %s" % (re, im), flush=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
