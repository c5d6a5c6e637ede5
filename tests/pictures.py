# SPDX-License-Identifier: MIT
"""Pictures for the Python tests (the desktop program under Xvfb, the web
page in chromium): binary PPM files read and written, and the rule by which
our Win32 layer stretches the 320 x 240 surface over a client area.

Import it with the tests folder on sys.path:
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
"""
import re


def read_ppms(data):
    """The (width, height, rgb bytes) of binary PPMs (maxval 255) one after
    the other in data; ValueError for anything else."""
    images = []
    while data:
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not m or m.group(3) != b"255":
            raise ValueError("not a binary PPM with maxval 255")
        width, height = int(m.group(1)), int(m.group(2))
        end = m.end() + 3 * width * height
        if len(data) < end:
            raise ValueError("a PPM shorter than its header says")
        images.append((width, height, data[m.end():end]))
        data = data[end:]
    return images


def read_ppm(data):
    """(width, height, rgb bytes) of one binary PPM."""
    images = read_ppms(data)
    if len(images) != 1:
        raise ValueError("%d pictures where one was expected" % len(images))
    return images[0]


def read_ppm_file(path):
    with open(path, "rb") as f:
        return read_ppm(f.read())


def write_ppm(path, image):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (image[0], image[1]) + image[2])


def stretch_spans(n, m):
    """For each of m device pixels, the range of the n source pixels it shows:
    enlarging (m >= n), the one under the device pixel's centre; shrinking,
    those whose centres fall into it (the layer ANDs their colours)."""
    if m >= n:
        return [range(((2 * d + 1) * n - 1) // (2 * m), ((2 * d + 1) * n - 1) // (2 * m) + 1)
                for d in range(m)]
    firsts = [0] * (m + 1)
    for d in range(m + 1):
        above = 2 * n * d - m
        firsts[d] = 0 if above <= 0 else (above + 2 * m - 1) // (2 * m)
    return [range(firsts[d], firsts[d + 1]) for d in range(m)]


def stretched(rgb, width, height, source_width=320, source_height=240):
    """The source picture (rgb bytes) as the layer stretches it over width x height."""
    columns = stretch_spans(source_width, width)
    rows = stretch_spans(source_height, height)
    out = bytearray()
    for row in rows:
        for column in columns:
            pixel = [255, 255, 255]
            for sy in row:
                for sx in column:
                    p = 3 * (sy * source_width + sx)
                    pixel = [pixel[c] & rgb[p + c] for c in range(3)]
            out += bytes(pixel)
    return bytes(out)
