#!/usr/bin/env python3
"""zephyrquill-deep beside Fraktaler 3, whole processes, side by side.

Each case runs both programs pinned to the same cores (taskset), interleaved
A B A B, and prints the medians, the ratio (peer / ours: above 1 means ours
is faster) and each side's peak resident memory. Fraktaler 3 is not part of
the project: name an already-built one in ZQ_PEER_F3 (and its thread-count
shim in ZQ_PEER_SHIM, which makes it size its pool by the pinned cores); the
peer's runs are skipped when ZQ_PEER_F3 is unset.

  ZQ_DEEP=build-bench/zephyrquill-deep ZQ_PEER_F3=/path/fraktaler-3.headless \\
      bench/deep-vs-peer.py [--repeats 3] [--cores 12-14] [--only NAME]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

LOCATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "deep-locations.txt")

# location, width, height, threads, the peer too
CASES = [
    ("flake", 1024, 768, 1, True),
    ("flake", 1024, 768, 3, True),
    ("flake", 2400, 2400, 3, True),
    ("flake-1e50", 1024, 768, 1, True),
    ("flake", 1024, 768, 8, False),
    ("e533", 1024, 768, 8, False),
    ("e1000-1e6", 1024, 768, 3, False),
]


def read_locations(path):
    """name -> {re, im, zoom, iterations}: the blocks of deep-locations.txt."""
    locations = {}
    current = None
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            if not key or key.startswith("#"):
                continue
            if key == "name":
                current = locations.setdefault(value, {})
            else:
                current[key] = value
    return locations


def cores_for(first_cores, threads):
    """The last `threads` cores of a range like 7-14: 14, 12-14, 7-14."""
    _, _, high = first_cores.rpartition("-")
    high = int(high)
    return "%d-%d" % (high - threads + 1, high) if threads > 1 else str(high)


def timed(command, env=None, cwd=None):
    """Wall seconds and peak RSS (MiB) of one whole process."""
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command[:3]), err[-2000:]))
    return seconds, usage.ru_maxrss / 1024.0


def peer_settings(path, name, re, im, zoom, n, width, height):
    with open(path, "w") as f:
        f.write('location.real = "%s"\nlocation.imag = "%s"\nlocation.zoom = "%s"\n' %
                (re, im, zoom))
        for key in ("iterations", "maximum_reference_iterations",
                    "maximum_perturb_iterations", "maximum_bla_steps"):
            f.write("bailout.%s = %d\n" % (key, n))
        f.write("image.width = %d\nimage.height = %d\nimage.subframes = 1\n" % (width, height))
        f.write('render.filename = "%s"\n' % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--cores", default="7-14", help="the cores to pin to, the last used first")
    parser.add_argument("--only", action="append", help="run only the cases of these locations")
    args = parser.parse_args()
    ours = os.environ.get("ZQ_DEEP", "build-bench/zephyrquill-deep")
    peer = os.environ.get("ZQ_PEER_F3")
    shim = os.environ.get("ZQ_PEER_SHIM")
    scratch = tempfile.mkdtemp(prefix="deep-vs-peer-")
    print("case                           ours median (s)  peer median (s)  peer/ours  "
          "ours RSS (MiB)  peer RSS (MiB)")
    locations = read_locations(LOCATIONS)
    for where, width, height, threads, with_peer in CASES:
        name = "%s/%dx%d/threads:%d" % (where, width, height, threads)
        if args.only and where not in args.only:
            continue
        location = locations[where]
        re, im, zoom, n = (location["re"], location["im"], location["zoom"],
                           int(location["iterations"]))
        cores = cores_for(args.cores, threads)
        ours_command = ["taskset", "-c", cores, ours, "render", "--re", re, "--im", im,
                        "--zoom", zoom, "--iterations", str(n), "--size",
                        "%dx%d" % (width, height), "--threads", str(threads), "--out",
                        os.path.join(scratch, "ours.png")]
        peer_command = None
        peer_env = dict(os.environ)
        if peer and with_peer:
            settings = os.path.join(scratch, "peer.f3.toml")
            peer_settings(settings, "peer", re, im, zoom, n, width, height)
            peer_command = ["taskset", "-c", cores, peer, "-b", "-P", settings]
            if shim:
                peer_env["LD_PRELOAD"] = shim
        ours_times, peer_times, ours_rss, peer_rss = [], [], [], []
        for _ in range(args.repeats):
            seconds, rss = timed(ours_command)
            ours_times.append(seconds)
            ours_rss.append(rss)
            if peer_command:
                seconds, rss = timed(peer_command, env=peer_env, cwd=scratch)
                peer_times.append(seconds)
                peer_rss.append(rss)
        ours_median = statistics.median(ours_times)
        line = "%-30s %15.3f" % (name, ours_median)
        if peer_times:
            peer_median = statistics.median(peer_times)
            line += " %16.3f %10.2f" % (peer_median, peer_median / ours_median)
        else:
            line += " %16s %10s" % ("-", "-")
        line += " %15.0f" % max(ours_rss)
        line += " %15.0f" % max(peer_rss) if peer_rss else " %15s" % "-"
        print(line + "   (runs: %s)" % " ".join("%.2f" % t for t in ours_times), flush=True)


if __name__ == "__main__":
    main()
