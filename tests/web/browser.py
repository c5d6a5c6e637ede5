# SPDX-License-Identifier: MIT
"""What the page's browser tests share: headless chromium through selenium
and the DevTools protocol, the page's canvas read back, and the headless
program's surface to compare it with."""
import base64
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)

SEED = 1766400000
WIDTH, HEIGHT = 320, 240
# ctest's code for a test that cannot run here.
SKIPPED = 77

checks = []


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    checks.append(what)
    print('ok:', what, flush=True)


def sandbox_unavailable():
    """Why chromium's sandbox cannot start for this user, or None. As root the
    browser runs with --no-sandbox; a user's chromium needs user namespaces,
    which the system may not give (inside a chroot no process gets one)."""
    if os.geteuid() == 0:
        return None
    probe = launch.run(['unshare', '--user', '--map-root-user', 'true'], timeout=60)
    if probe.returncode == 0:
        return None
    return 'no user namespace for chromium\'s sandbox: ' + (probe.stderr.strip() or 'refused')


def page_test_arguments(name, second):
    """A page test's two arguments, the page's folder and `second`, or the
    status its main ends with: 2 for a wrong command line, SKIPPED where the
    browser cannot run for this user."""
    if len(sys.argv) != 3:
        print('usage: %s PAGE_DIR %s' % (name, second), file=sys.stderr)
        return 2
    reason = sandbox_unavailable()
    if reason is not None:
        print('SKIPPED: the browser cannot run here: ' + reason)
        return SKIPPED
    return sys.argv[1], sys.argv[2]


def serve_page_for_tests(page_dir, prefix, tests):
    """Serves the page's folder on loopback and runs tests(server, folder),
    folder a new one for browser profiles and downloads; stops the server
    and removes the folder whatever happens. 0 once every check passed (a
    failed check raises)."""
    from page_server import PageServer
    server = PageServer(page_dir)
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        tests(server, folder)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print('%d checks passed' % len(checks))
    return 0


def chromium_path():
    return shutil.which('chromium') or shutil.which('chromium-browser')


# The flags every start of the browser takes: no network of its own, a new
# profile each time.
def chromium_flags(profile):
    flags = ['--headless=new', '--disable-dev-shm-usage', '--disable-gpu', '--disable-quic',
             '--disable-background-networking', '--disable-component-update',
             '--disable-sync', '--no-first-run', '--user-data-dir=' + profile]
    if os.geteuid() == 0:
        flags.append('--no-sandbox')
    return flags


def start_browser(profile, extra_flags=(), size=(1400, 1000)):
    chromium = chromium_path()
    driver_path = shutil.which('chromedriver')
    if chromium is None or driver_path is None:
        raise RuntimeError('chromium and chromedriver must be on PATH')
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in chromium_flags(profile) + ['--window-size=%d,%d' % size] + list(extra_flags):
        options.add_argument(flag)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service(driver_path), options=options)


def headless_run(program, script, picture_name='surface.ppm', extra_args=()):
    """The headless program's surface (RGB bytes) and standard output after
    the script."""
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, picture_name)
        text = '\n'.join(script + ['surface ' + picture]) + '\n'
        run = launch.run([program, '--seed', SEED] + list(extra_args), text.encode(), timeout=60)
        if run.returncode != 0:
            raise RuntimeError('headless program failed: ' + run.stderr.decode())
        with open(picture, 'rb') as f:
            data = f.read()
    width, height, rgb = pictures.read_ppm(data)
    assert (width, height) == (WIDTH, HEIGHT)
    return rgb, run.stdout.decode()


CANVAS_RGB = """
const canvas = document.getElementById(arguments[0]);
if (canvas.width === 0 || canvas.height === 0) return [canvas.width, canvas.height, ''];
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
const rgb = new Uint8Array(data.length / 4 * 3);
for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
    rgb[j] = data[i]; rgb[j + 1] = data[i + 1]; rgb[j + 2] = data[i + 2];
}
let text = '';
for (let i = 0; i < rgb.length; i += 32768) {
    text += String.fromCharCode.apply(null, rgb.subarray(i, i + 32768));
}
return [canvas.width, canvas.height, btoa(text)];
"""


def canvas_rgb(driver, canvas='canvas'):
    width, height, text = driver.execute_script(CANVAS_RGB, canvas)
    return width, height, base64.b64decode(text)


def wait_until(driver, script, what, timeout=20, *args):
    try:
        WebDriverWait(driver, timeout, poll_frequency=0.02).until(
            lambda d: d.execute_script(script, *args))
    except TimeoutException:
        raise AssertionError('timed out waiting: ' + what)


def wait_idle(driver):
    # Idle twice, a frame apart: resize observations come before painting.
    wait_until(driver, 'return window.zephyrquill && window.zephyrquill.idle()', 'idle')
    driver.execute_async_script(
        'const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 0));')
    wait_until(driver, 'return window.zephyrquill.idle()', 'idle')


def wait_page_ready(driver):
    """The program's window shown, the page's parts set up and the window fitted."""
    wait_until(driver, 'return !!(window.zephyrquill && window.zephyrquill.parts)', 'the page')
    wait_until(driver, """
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return c.width === Math.round(r.width * devicePixelRatio) && c.width > 0;""",
               'the canvas fitted')
    wait_idle(driver)


def stretched(rgb, width, height):
    """The surface stretched over width x height by the rule of our layer
    (tests/pictures.py), a row at a time where it only enlarges."""
    if width < WIDTH or height < HEIGHT:
        return pictures.stretched(rgb, width, height, WIDTH, HEIGHT)
    columns = [span[0] for span in pictures.stretch_spans(WIDTH, width)]
    out = bytearray()
    for row in pictures.stretch_spans(HEIGHT, height):
        source = rgb[3 * WIDTH * row[0]:3 * WIDTH * (row[0] + 1)]
        line = bytearray()
        for column in columns:
            line += source[3 * column:3 * column + 3]
        out += line
    return bytes(out)


def status_text(driver):
    return driver.execute_script('return document.getElementById("status").textContent')
