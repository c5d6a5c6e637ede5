# SPDX-License-Identifier: MIT
"""What the deep mode's tests read and drive: its address's fields, its
picture done, page points as the picture's pixels from its centre, the
plane's point there worked out exactly, and the native renderer's pictures
of an address or of a saved PNG's location."""
import os
import sys
import tempfile
from decimal import Decimal, getcontext

from browser import check, wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)

getcontext().prec = 400


DEEP_IDLE = """const z = window.zephyrquill;
    return !!(z && z.deep && z.deep.view && z.deep.view() && z.deep.idle());"""


def fields(address):
    """The address's fields (#deep&re=…)."""
    return dict(part.split('=', 1) for part in address.split('#', 1)[1].split('&')[1:])


def wait_deep(driver, what, timeout=120):
    wait_until(driver, DEEP_IDLE, what, timeout)


def address(driver):
    return driver.execute_script('return location.hash')


def wait_moved(driver, before, what):
    """The address changed from `before` and its picture is done."""
    wait_until(driver, 'return location.hash !== arguments[0]', what + ': the address moves',
               60, before)
    wait_deep(driver, what + ': its picture')
    return address(driver)


def page_point(driver, x, y):
    """The page point (whole CSS pixels, as input events have them) nearest
    the deep picture's point (x, y) device pixels from its centre, and that
    point's own (x, y) from the centre."""
    return driver.execute_script("""
        const c = document.getElementById('deep-canvas');
        const r = c.parentElement.getBoundingClientRect();
        const k = c.width / r.width;
        const at = [Math.round(r.left + r.width / 2 + arguments[0] / k),
                    Math.round(r.top + r.height / 2 + arguments[1] / k)];
        return [at, [(at[0] - r.left - r.width / 2) * k, (at[1] - r.top - r.height / 2) * k]];""",
                                 x, y)


def point_at(hash_text, height, x, y):
    """The plane's point (x, y) device pixels right and down of the centre of
    the view an address names: the picture's height spans 4 / zoom."""
    f = fields(hash_text)
    pixel = Decimal(4) / (Decimal(f['zoom']) * height)
    return Decimal(f['re']) + Decimal(repr(x)) * pixel, Decimal(f['im']) - Decimal(repr(y)) * pixel


def check_point_kept(driver, before, after, x, y, what):
    """The point at (x, y) from the centre is the same in both views, to a
    hundredth of the later view's pixel."""
    height = driver.execute_script('return document.getElementById("deep-canvas").height')
    a = point_at(before, height, x, y)
    b = point_at(after, height, x, y)
    pixel = Decimal(4) / (Decimal(fields(after)['zoom']) * height)
    off = max(abs(a[0] - b[0]), abs(a[1] - b[1])) / pixel
    check(off < Decimal('0.01') and fields(after)['zoom'] != fields(before)['zoom'],
          '%s keeps the point under it (%.2e pixels off), zoom %s -> %s'
          % (what, off, fields(before)['zoom'], fields(after)['zoom']))


def native_rgb(native, arguments, width, height):
    """The picture of `zephyrquill-deep render ARGUMENTS` at that size, as RGB
    bytes (b'' when it fails)."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, 'place.ppm')
        run = launch.run([os.path.join(native, 'zephyrquill-deep'), 'render'] + arguments
                         + ['--size', '%dx%d' % (width, height), '--out', out], timeout=300)
        if run.returncode != 0:
            print('zephyrquill-deep render failed: ' + run.stderr.decode())
            return b''
        with open(out, 'rb') as f:
            return pictures.read_ppm(f.read())[2]


def native_render(native, hash_text, width, height):
    f = fields(hash_text)
    return native_rgb(native, ['--re', f['re'], '--im', f['im'], '--zoom', f['zoom'],
                               '--iterations', f['it']], width, height)
