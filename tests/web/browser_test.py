#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The web page in a real browser (headless chromium through selenium).

browser_test.py PAGE_DIR HEADLESS_PROGRAM

Serves PAGE_DIR on 127.0.0.1 and drives zephyrquill.html: with ?paused the
ticks come on request, so the canvas can be compared pixel for pixel with
the headless program's surface after the same keys, clicks, sizes and ticks.
Then the page with its real timer, and the page where it cannot run.
"""
import base64
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import pictures  # noqa: E402  (tests/pictures.py)

SEED = 1766400000
WIDTH, HEIGHT = 320, 240

checks = []


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    checks.append(what)
    print('ok:', what, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def start_server(folder):
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, '-m', 'http.server', '--bind', '127.0.0.1', str(port)],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=0.2):
                return server, port
        except OSError:
            time.sleep(0.05)
    server.kill()
    raise RuntimeError('the web server did not start')


# ctest's code for a test that cannot run here.
SKIPPED = 77


def sandbox_unavailable():
    """Why chromium's sandbox cannot start for this user, or None. As root the
    browser runs with --no-sandbox; a user's chromium needs user namespaces,
    which the system may not give (inside a chroot no process gets one)."""
    if os.geteuid() == 0:
        return None
    probe = subprocess.run(['unshare', '--user', '--map-root-user', 'true'],
                           capture_output=True, text=True)
    if probe.returncode == 0:
        return None
    return 'no user namespace for chromium\'s sandbox: ' + (probe.stderr.strip() or 'refused')


def start_browser(profile, extra_flags=()):
    chromium = shutil.which('chromium') or shutil.which('chromium-browser')
    driver_path = shutil.which('chromedriver')
    if chromium is None or driver_path is None:
        raise RuntimeError('chromium and chromedriver must be on PATH')
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    flags = ['--headless=new', '--disable-dev-shm-usage', '--disable-gpu',
             '--disable-background-networking', '--disable-component-update',
             '--disable-sync', '--no-first-run', '--window-size=1400,1000',
             '--user-data-dir=' + profile]
    if os.geteuid() == 0:
        flags.append('--no-sandbox')
    for flag in flags + list(extra_flags):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(driver_path), options=options)


def headless_run(program, script):
    """The headless program's surface (RGB bytes) and standard output after
    the script."""
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, 'surface.ppm')
        text = '\n'.join(script + ['surface ' + picture]) + '\n'
        run = subprocess.run([program, '--seed', str(SEED)], input=text.encode(),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if run.returncode != 0:
            raise RuntimeError('headless program failed: ' + run.stderr.decode())
        with open(picture, 'rb') as f:
            data = f.read()
    width, height, rgb = pictures.read_ppm(data)
    assert (width, height) == (WIDTH, HEIGHT)
    return rgb, run.stdout.decode()


CANVAS_RGB = """
const canvas = document.getElementById('canvas');
if (canvas.width === 0 || canvas.height === 0) return [canvas.width, canvas.height, ''];
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 4) {
    text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
}
return [canvas.width, canvas.height, btoa(text)];
"""


def canvas_rgb(driver):
    width, height, text = driver.execute_script(CANVAS_RGB)
    return width, height, base64.b64decode(text)


def wait_until(driver, script, what, timeout=20):
    try:
        WebDriverWait(driver, timeout, poll_frequency=0.02).until(
            lambda d: d.execute_script(script))
    except TimeoutException:
        raise AssertionError('timed out waiting: ' + what)


def wait_idle(driver):
    # Idle twice, a frame apart: resize observations come before painting.
    wait_until(driver, 'return window.zephyrquill && window.zephyrquill.idle()', 'idle')
    driver.execute_async_script(
        'const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 0));')
    wait_until(driver, 'return window.zephyrquill.idle()', 'idle')


def tick(driver, count):
    for _ in range(count):
        driver.execute_script('window.zephyrquill.tick()')
        wait_idle(driver)


def press(driver, key, modifier=None):
    actions = ActionChains(driver)
    if modifier:
        actions.key_down(modifier)
    actions.send_keys(key)
    if modifier:
        actions.key_up(modifier)
    actions.perform()
    wait_idle(driver)


def set_frame(driver, width, height):
    driver.execute_script(
        'const f = document.getElementById("frame");'
        'f.style.width = arguments[0] + "px"; f.style.height = arguments[1] + "px";',
        width, height)
    wait_idle(driver)


def status_text(driver):
    return driver.execute_script('return document.getElementById("status").textContent')


class Session:
    """The paused page and the headless script of everything done to it."""

    def __init__(self, driver, program):
        self.driver = driver
        self.program = program
        self.script = []

    def same_as_headless(self, what):
        width, height, rgb = canvas_rgb(self.driver)
        expected, _ = headless_run(self.program, self.script)
        check((width, height) == (WIDTH, HEIGHT) and rgb == expected,
              'canvas equals the headless surface ' + what)
        return rgb

    def do(self, script_line, action):
        before = canvas_rgb(self.driver)[2]
        action()
        self.script.append(script_line)
        return before


def stretched(rgb, width, height):
    """The surface stretched over width x height by the rule of our layer."""
    return pictures.stretched(rgb, width, height, WIDTH, HEIGHT)


def test_paused_page(driver, base, program):
    driver.get(base + '/zephyrquill.html?seed=%d&paused' % SEED)
    wait_idle(driver)
    check(driver.title == 'Zephyrquill 2a-3', 'the page has the window title')
    s = Session(driver, program)
    first = s.same_as_headless('at the start')

    s.do('timer 5', lambda: tick(driver, 5))
    moved = s.same_as_headless('after 5 ticks')
    check(moved != first, 'the picture moves')
    s.do('timer 60', lambda: measure_ticks(driver, 60))
    s.same_as_headless('after 60 more ticks')

    # Alt-held keys are system keys, which the shell leaves alone.
    press(driver, 'c', Keys.ALT)
    for key, name in [('c', 'C'), ('s', 'S'), ('t', 'T'), ('f', 'F'), ('f', 'F'),
                      (' ', 'Space')]:
        before = s.do('key ' + name, lambda: press(driver, key))
        after = s.same_as_headless('after key ' + name)
        check(after != before, 'key %s changes the picture' % name)
    s.do('timer 3', lambda: tick(driver, 3))
    s.same_as_headless('after 3 more ticks, autopilot off')
    for key, name in [(Keys.ARROW_LEFT, 'Left'), (Keys.ARROW_UP, 'Up'),
                      (Keys.ARROW_RIGHT, 'Right'), (Keys.ARROW_DOWN, 'Down'),
                      ('z', 'Z'), ('x', 'X'), ('x', 'X')]:
        before = s.do('key ' + name, lambda: press(driver, key))
        after = s.same_as_headless('after key %s in manual mode' % name)
        check(after != before, 'key %s changes the picture in manual mode' % name)

    canvas = driver.find_element(By.ID, 'canvas')

    def click(x, y):
        # Offsets count from the element's centre.
        ActionChains(driver).move_to_element_with_offset(
            canvas, x - WIDTH // 2, y - HEIGHT // 2).click().perform()
        wait_idle(driver)
    before = s.do('lclick 40 30', lambda: click(40, 30))
    after = s.same_as_headless('after a click at (40, 30)')
    check(after != before, 'a click recenters')

    # The coordinates box: the shell's caption and text, the picture standing
    # still while it is open, Enter closing it.
    _, output = headless_run(program, s.script + ['key D'])
    lines = output.splitlines()
    start = lines.index('MessageBoxA Coordinates')
    text = '\n'.join(line[1:] for line in lines[start + 1:] if line.startswith('|'))
    before = canvas_rgb(driver)[2]
    ActionChains(driver).send_keys('d').perform()
    wait_until(driver, 'return document.getElementById("box").open', 'the box opens')
    caption = driver.execute_script('return document.getElementById("box-caption").textContent')
    shown = driver.execute_script('return document.getElementById("box-text").textContent')
    check(caption == 'Coordinates', 'D opens the box with the caption "Coordinates"')
    check(shown == text, 'the box shows the text of the shell:\n' + shown)
    driver.execute_script('window.zephyrquill.tick()')
    time.sleep(0.3)
    check(canvas_rgb(driver)[2] == before, 'the picture stands still while the box is open')
    ActionChains(driver).send_keys(Keys.ENTER).perform()
    wait_until(driver, 'return !document.getElementById("box").open', 'Enter closes the box')
    check(True, 'Enter closes the box')
    s.script.append('key D')
    wait_idle(driver)
    s.same_as_headless('after the box')

    # Sizes: the surface stretched exactly over the canvas. First with the
    # handle in the frame's corner, as a user does.
    s.same_as_headless('before resizing')
    frame = driver.find_element(By.ID, 'frame')

    def drag_handle(dx, dy):
        rect = frame.rect
        ActionChains(driver).move_to_element_with_offset(
            frame, int(rect['width'] / 2) - 3, int(rect['height'] / 2) - 3).click_and_hold(
            ).move_by_offset(dx, dy).release().perform()
        wait_idle(driver)
    s.do('size 420 290', lambda: drag_handle(100, 50))
    expected, _ = headless_run(program, s.script)
    got_width, got_height, rgb = canvas_rgb(driver)
    check((got_width, got_height) == (420, 290) and rgb == stretched(expected, 420, 290),
          'dragging the handle resizes the canvas, the surface stretched over it')
    for width, height in [(640, 480), (160, 120), (333, 177)]:
        s.do('size %d %d' % (width, height), lambda: set_frame(driver, width, height))
        expected, _ = headless_run(program, s.script)
        got_width, got_height, rgb = canvas_rgb(driver)
        check((got_width, got_height) == (width, height) and
              rgb == stretched(expected, width, height),
              'the canvas at %d x %d is the surface stretched by the rule' % (width, height))
    for width, height, shown_width, shown_height in [(1, 1, 1, 1), (9000, 7000, 4096, 4096)]:
        s.do('size %d %d' % (shown_width, shown_height), lambda: set_frame(driver, width, height))
        got = canvas_rgb(driver)[:2]
        check(got == (shown_width, shown_height),
              'a %d x %d frame gives a %d x %d canvas' % (width, height, *got))
    s.do('size %d %d' % (WIDTH, HEIGHT), lambda: set_frame(driver, WIDTH, HEIGHT))
    s.same_as_headless('after tiny and huge sizes, back at 320 x 240')

    # Zero: nothing to paint into, and the program goes on.
    set_frame(driver, 0, 0)
    check(canvas_rgb(driver)[:2] == (0, 0), 'a frame of 0 x 0 gives an empty canvas')
    set_frame(driver, WIDTH, HEIGHT)
    tick(driver, 1)
    check(canvas_rgb(driver)[:2] == (WIDTH, HEIGHT), 'the program goes on after 0 x 0')

    ActionChains(driver).send_keys('q').perform()
    wait_until(driver, 'return Module.zephyrquillEnded === 0', 'Q ends the program')
    check('has ended' in status_text(driver) and
          not driver.find_element(By.ID, 'window').is_displayed(),
          'Q ends the program and the page says so')


def measure_ticks(driver, count):
    """What a tick costs on the page (timer message, frame tick, paint), and
    the same loop without ticks; messages between the steps, as timeouts are
    clamped to 4 ms."""
    costs = driver.execute_async_script("""
        const count = arguments[0];
        const done = arguments[1];
        const channel = new MessageChannel();
        function run(count, ticking) {
            return new Promise(finished => {
                let left = count;
                const start = performance.now();
                channel.port1.onmessage = () => {
                    if (!window.zephyrquill.idle()) { channel.port2.postMessage(0); return; }
                    if (left === 0) { finished((performance.now() - start) / count); return; }
                    left--;
                    if (ticking) window.zephyrquill.tick();
                    channel.port2.postMessage(0);
                };
                channel.port2.postMessage(0);
            });
        }
        run(count, true).then(tick => run(100, false).then(idle => done([tick, idle])));
    """, count)
    print('page tick (timer message, frame tick, paint) over %d ticks: %.3f ms; '
          'the loop alone %.3f ms' % (count, costs[0], costs[1]), flush=True)


def test_running_page(driver, base):
    driver.get(base + '/zephyrquill.html?seed=%d' % SEED)
    wait_until(driver, 'return document.getElementById("status").textContent === ""', 'start')
    first = canvas_rgb(driver)[2]
    deadline = time.time() + 30
    while canvas_rgb(driver)[2] == first and time.time() < deadline:
        time.sleep(0.05)
    check(canvas_rgb(driver)[2] != first, 'the picture moves on the real timer')
    ActionChains(driver).send_keys('d').perform()
    wait_until(driver, 'return document.getElementById("box").open', 'the box opens')
    held = canvas_rgb(driver)[2]
    time.sleep(0.4)
    check(canvas_rgb(driver)[2] == held, 'the picture stands still on the real timer while '
          'the box is open')
    driver.find_element(By.ID, 'box-ok').click()
    wait_until(driver, 'return !document.getElementById("box").open', 'OK closes the box')
    check(True, 'OK closes the box')
    driver.find_element(By.ID, 'close').click()
    wait_until(driver, 'return Module.zephyrquillEnded === 0', 'closing ends the program')
    check('has ended' in status_text(driver), 'closing ends the program and the page says so')


def test_bad_input(driver, base, page_dir):
    driver.get(base + '/zephyrquill.html?seed=12x')
    wait_until(driver, 'return document.getElementById("status").className === "error"', 'error')
    check('seed' in status_text(driver), 'a bad seed is named on the page')
    driver.get('file://' + os.path.abspath(os.path.join(page_dir, 'zephyrquill.html')))
    check('web server' in status_text(driver), 'a page opened from file:// says why it cannot run')


def test_without_webassembly(base, profile):
    # V8 without its compilers has no WebAssembly.
    driver = start_browser(profile, ['--js-flags=--jitless'])
    try:
        driver.get(base + '/zephyrquill.html')
        check('no WebAssembly' in status_text(driver),
              'a browser without WebAssembly gets a message')
    finally:
        driver.quit()


def main():
    if len(sys.argv) != 3:
        print('usage: browser_test.py PAGE_DIR HEADLESS_PROGRAM', file=sys.stderr)
        return 2
    page_dir, program = sys.argv[1], sys.argv[2]
    reason = sandbox_unavailable()
    if reason is not None:
        print('SKIPPED: the browser cannot run here: ' + reason)
        return SKIPPED
    if not os.access(program, os.X_OK):
        print('no headless program at %s: build the native build first' % program,
              file=sys.stderr)
        return 1
    server, port = start_server(page_dir)
    base = 'http://127.0.0.1:%d' % port
    profiles = tempfile.mkdtemp(prefix='zq-browser-')
    try:
        driver = start_browser(os.path.join(profiles, 'a'))
        try:
            test_paused_page(driver, base, program)
            test_running_page(driver, base)
            test_bad_input(driver, base, page_dir)
        finally:
            driver.quit()
        test_without_webassembly(base, os.path.join(profiles, 'b'))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(profiles, ignore_errors=True)
    print('%d checks passed' % len(checks))
    return 0


if __name__ == '__main__':
    sys.exit(main())
