#!/usr/bin/env python3
"""The deep engine on locations the tests never saw.

Each test location (tests/deep/locations.txt, those without a fault) gets its
centre moved by a random fraction of its view (uniform in +-0.4 of the
height on each axis) and its zoom multiplied by 10^0.5 .. 10^3; both programs
render it small (48x36, or 24x18 past 40,000 iterations) and deep-compare.sh
prints the agreement. Seeded, so a figure can be quoted and repeated:

  tests/deep/deep-unseen.py build/zephyrquill-deep build/tests/deep/deep_direct [SEED] [--fresh N]

With --fresh N, N new places of each kind instead, none near a test location
but the flights' starts: where the deep autopilot's flight of a random seed
and length gets to from the whole set (1e3 .. 1e17) and from the deep test
locations (their depth and beyond, to 1e1000); beside the tip -2 beyond
1e300 (outside, on the axis inside, and off it); deep inside the set (the
interior test); beside c = i beyond 1e500; and beside the parabolic points
-0.75, 0.25 and -1.75 (slow escapes, the sensitive pixels).
"""
import os
import random
import subprocess
import sys
import tempfile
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


def compare(engine, direct, name, re, im, zoom, n, size):
    """Runs deep-compare.sh on one place, prints its line; True when it agrees."""
    run = subprocess.run(["sh", os.path.join(HERE, "deep-compare.sh"), engine, direct,
                          str(re), str(im), zoom, str(n), size, "--threads", "3"],
                         capture_output=True, text=True)
    verdict = [line for line in run.stdout.splitlines()
               if line.startswith(("agrees", "DISAGREES"))]
    print("%s, zoom %s, %d iterations, %s: %s" %
          (name, zoom, n, size, verdict[0] if verdict else run.stderr.strip()[-300:]), flush=True)
    if run.returncode != 0:
        print("  re %s im %s" % (re, im), flush=True)
    return run.returncode == 0


def flight(engine, seed, steps, start, scratch):
    """Where the autopilot's flight gets to: (re, im, zoom, iterations)."""
    out = os.path.join(scratch, "flight.toml")
    command = [engine, "fly", "--seed", str(seed), "--steps", str(steps), "--size", "64x48",
               "--threads", "3", "--out", out]
    if start is not None:
        with open(os.path.join(scratch, "start.toml"), "w") as f:
            f.write('real = "%s"\nimag = "%s"\nzoom = "%s"\niterations = %s\n' % start)
        command += ["--from", os.path.join(scratch, "start.toml")]
    subprocess.run(command, check=True, capture_output=True)
    place = {}
    with open(out) as f:
        for line in f:
            key, _, value = line.partition("=")
            place[key.strip()] = value.strip().strip('"')
    return place["real"], place["imag"], place["zoom"], int(place["iterations"])


def fresh_places(engine, count, scratch):
    """(name, re, im, zoom text, iterations) of `count` new places of each kind."""
    u = random.uniform
    deep = [l for l in read_locations(os.path.join(HERE, "locations.txt"))
            if l["name"] in ("flake-1e50", "flake", "rust-fractal-e319", "rust-fractal-e1000")]
    for i in range(count):
        seed = random.randrange(1, 1 << 31)
        steps = random.randrange(300, 2500)
        yield ("flight seed %d, %d steps" % (seed, steps),) + flight(engine, seed, steps, None,
                                                                   scratch)
        start = deep[i % len(deep)]
        steps = random.randrange(30, 300)
        yield ("flight seed %d, %d steps from %s" % (seed, steps, start["name"]),) + flight(
            engine, seed, steps, (start["re"], start["im"], start["zoom"], start["iterations"]),
            scratch)
        k = random.randrange(300, 1000)
        unit = Decimal(10) ** -k
        side = random.choice((-1, 1))
        yield ("beside the tip -2 at 1e%d" % k, -2 + side * Decimal(u(0, 3)) * unit,
               Decimal(u(-1, 1)) * unit * random.choice((0, 1)), "%.4fe%d" % (u(1, 9), k), 3000)
        k = random.randrange(20, 600)
        centre = random.choice(("-1", "-0.1", "-0.12256+0.74486"))
        re, _, im = centre.partition("+")
        yield ("inside the set at 1e%d" % k, Decimal(re) + Decimal(u(-1, 1)) * Decimal(10) ** -3,
               Decimal(im or "0") + Decimal(u(-1, 1)) * Decimal(10) ** -3,
               "%.4fe%d" % (u(1, 9), k), 5000)
        k = random.randrange(500, 1000)
        unit = Decimal(10) ** -k
        yield ("beside c = i at 1e%d" % k, Decimal(u(-5, 5)) * unit, 1 + Decimal(u(-5, 5)) * unit,
               "%.4fe%d" % (u(1, 9), k), 8000)
        point, n = random.choice((("-0.75", 30000), ("0.25", 60000), ("-1.75", 30000)))
        k = random.randrange(4, 9)
        unit = Decimal(10) ** -k
        yield ("beside %s at 1e%d" % (point, k), Decimal(point) + Decimal(u(-3, 3)) * unit,
               Decimal(u(-3, 3)) * unit, "%.4fe%d" % (u(1, 9), k), n)


def main():
    arguments = [a for a in sys.argv[1:]]
    fresh = 0
    if "--fresh" in arguments:
        at = arguments.index("--fresh")
        fresh = int(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) < 2:
        sys.exit(__doc__)
    engine, direct = arguments[0], arguments[1]
    random.seed(int(arguments[2]) if len(arguments) > 2 else 28)
    getcontext().prec = 1400  # every digit of the deepest test location and more
    failures = 0
    if fresh:
        with tempfile.TemporaryDirectory() as scratch:
            for name, re, im, zoom, n in fresh_places(engine, fresh, scratch):
                size = "32x24" if n <= 40000 else "24x18"
                failures += not compare(engine, direct, name, re, im, zoom, n, size)
        sys.exit(1 if failures else 0)
    for location in read_locations(os.path.join(HERE, "locations.txt")):
        if "fault" in location:
            continue
        zoom = Decimal(location["zoom"])
        height = 4 / zoom
        re = Decimal(location["re"]) + Decimal(random.uniform(-0.4, 0.4)) * height
        im = Decimal(location["im"]) + Decimal(random.uniform(-0.4, 0.4)) * height
        deeper = zoom * Decimal(10) ** Decimal(random.uniform(0.5, 3))
        n = int(location["iterations"])
        failures += not compare(engine, direct, location["name"] + " moved", re, im,
                                format(deeper, ".6e"), n, "48x36" if n <= 40000 else "24x18")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
