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


def read_png_rgb(path):
    """(width, height, rgb bytes) of an 8-bit, non-interlaced RGB or RGBA PNG
    (alpha dropped), as our picture writers make them."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    position, idat, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(path + ": only 8-bit non-interlaced RGB or RGBA")
    channels = 3 if colour == 2 else 4
    stride = channels * width
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    rgb = b"".join(bytes(b for i, b in enumerate(row) if i % channels < 3) for row in rows)
    return width, height, rgb
