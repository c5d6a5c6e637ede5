#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The web page in a real browser (headless chromium through selenium and the
DevTools protocol).

browser_test.py PAGE_DIR HEADLESS_PROGRAM

Serves PAGE_DIR on 127.0.0.1 and drives the page: with ?paused the ticks
come on request, so the canvas can be compared pixel for pixel with the
headless program's surface after the same keys, clicks, toolbar buttons,
gestures, sizes and ticks. Then the page with its real timer (Pause, a
hidden tab, reduced motion, the end), crisp at pixel ratios 2 and 3, on a
phone, the pictures and videos it saves, offline, and the page where it
cannot run.
"""
import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import (HEIGHT, SEED, WIDTH, canvas_rgb, check, checks, headless_run,
                     page_test_arguments, serve_page_for_tests, start_browser, status_text,
                     stretched, wait_idle,
                     wait_page_ready, wait_until)
from page_driving import (button, canvas_point, decoded_png, focus_canvas, mouse, press, pressed,
                          presents, set_frame, tick, touch, wait_download, wait_presents)
from page_server import PageServer
from offline_parts import first_visit, test_parts_kept
from phone_layout import test_phone
from shared_links import test_refused_links, test_replay_progress, test_share

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)

TOOLBAR = ['Deep', 'Autopilot', 'Zoom in', 'Zoom out', 'Pan left', 'Pan right', 'Pan up',
           'Pan down', 'Colours', 'Stopping rule', 'Markers', 'Julia', 'Coordinates', 'Home',
           'Sharp', 'Pause', 'Save picture', 'Save large picture', 'Share', 'Record video',
           'Fullscreen', 'Help']
TOGGLES = ['Deep', 'Autopilot', 'Stopping rule', 'Markers', 'Julia', 'Sharp', 'Pause',
           'Record video', 'Fullscreen']


class Session:
    """The paused page and the headless script of everything done to it."""

    def __init__(self, driver, program):
        self.driver = driver
        self.program = program
        self.script = []
        self.size = (WIDTH, HEIGHT)

    def sized(self):
        """A size line for the canvas's size when it changed."""
        size = tuple(canvas_rgb(self.driver)[:2])
        if size != self.size:
            self.script.append('size %d %d' % size)
            self.size = size

    def same_as_headless(self, what):
        width, height, rgb = canvas_rgb(self.driver)
        expected, _ = headless_run(self.program, self.script)
        if (width, height) != (WIDTH, HEIGHT):
            expected = stretched(expected, width, height)
        check(rgb == expected, 'canvas equals the headless surface ' + what)
        return rgb

    def do(self, script_lines, action):
        """Does the action, adds its script lines; the picture before it."""
        before = canvas_rgb(self.driver)[2]
        action()
        self.script += script_lines if isinstance(script_lines, list) else [script_lines]
        return before

    def changes(self, script_lines, action, what):
        before = self.do(script_lines, action)
        after = self.same_as_headless('after ' + what)
        check(after != before, what + ' changes the picture')


def test_paused_page(driver, base, program):
    driver.get(base + '/?seed=%d&paused' % SEED)
    wait_page_ready(driver)
    check(driver.title == 'Zephyrquill 2a-3', 'the page has the window title')
    s = Session(driver, program)
    # The window fills the page's free area, 4:3.
    s.sized()
    width, height = s.size
    view = driver.execute_script('return [innerWidth, innerHeight]')
    check(width * 3 == height * 4 and width > view[0] * 0.5,
          'the window fills the page at 4:3: %d x %d in %d x %d' % (width, height, *view))
    first = s.same_as_headless('at the start, fitted to the page')
    set_frame(driver, WIDTH, HEIGHT)
    s.sized()
    s.same_as_headless('at 320 x 240')
    driver.set_window_size(1200, 900)
    wait_idle(driver)
    check(canvas_rgb(driver)[:2] == (WIDTH, HEIGHT),
          'a window resized by hand keeps its size when the browser window changes')

    s.do('timer 5', lambda: tick(driver, 5))
    moved = s.same_as_headless('after 5 ticks')
    check(moved != first, 'the picture moves')
    s.do('timer 60', lambda: measure_ticks(driver, 60))
    s.same_as_headless('after 60 more ticks')

    # Alt-held keys are system keys, which the shell leaves alone.
    press(driver, 'c', Keys.ALT)
    for key, name in [('c', 'C'), ('s', 'S'), ('t', 'T'), ('f', 'F'), ('f', 'F'),
                      (' ', 'Space')]:
        s.changes('key ' + name, lambda: press(driver, key), 'key ' + name)
    s.do('timer 3', lambda: tick(driver, 3))
    s.same_as_headless('after 3 more ticks, autopilot off')
    for key, name in [(Keys.ARROW_LEFT, 'Left'), (Keys.ARROW_UP, 'Up'),
                      (Keys.ARROW_RIGHT, 'Right'), (Keys.ARROW_DOWN, 'Down'),
                      ('z', 'Z'), ('x', 'X'), ('x', 'X')]:
        s.changes('key ' + name, lambda: press(driver, key), 'key %s in manual mode' % name)

    def click(x, y):
        mouse(driver, 'mousePressed', *canvas_point(driver, x, y), button='left', clickCount=1)
        mouse(driver, 'mouseReleased', *canvas_point(driver, x, y), button='left', clickCount=1)
        wait_idle(driver)
    s.changes('lclick 40 30', lambda: click(40, 30), 'a click at (40, 30)')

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
    frame = driver.find_element(By.ID, 'frame')

    def drag_handle(dx, dy):
        rect = frame.rect
        ActionChains(driver).move_to_element_with_offset(
            frame, int(rect['width'] / 2) - 3, int(rect['height'] / 2) - 3).click_and_hold(
            ).move_by_offset(dx, dy).release().perform()
        wait_idle(driver)
    drag_handle(100, 50)
    s.sized()
    check(s.size == (420, 290), 'dragging the handle resizes the canvas: %d x %d' % s.size)
    s.same_as_headless('at 420 x 290, stretched by the rule')
    for width, height in [(640, 480), (160, 120), (333, 177)]:
        set_frame(driver, width, height)
        s.sized()
        s.same_as_headless('at %d x %d, stretched by the rule' % (width, height))
    for width, height, shown_width, shown_height in [(1, 1, 1, 1), (9000, 7000, 4096, 4096)]:
        set_frame(driver, width, height)
        s.sized()
        check(s.size == (shown_width, shown_height),
              'a %d x %d frame gives a %d x %d canvas' % (width, height, *s.size))
    set_frame(driver, WIDTH, HEIGHT)
    s.sized()
    s.same_as_headless('after tiny and huge sizes, back at 320 x 240')

    # Zero: nothing to paint into, and the program goes on.
    set_frame(driver, 0, 0)
    check(canvas_rgb(driver)[:2] == (0, 0), 'a frame of 0 x 0 gives an empty canvas')
    set_frame(driver, WIDTH, HEIGHT)
    tick(driver, 1)
    check(canvas_rgb(driver)[:2] == (WIDTH, HEIGHT), 'the program goes on after 0 x 0')
    # The headless program has no size 0 x 0; the tick is what counts.
    s.script.append('timer')

    test_toolbar(driver, s)
    test_gestures(driver, s)
    test_help(driver, s)

    focus_canvas(driver)
    ActionChains(driver).send_keys('q').perform()
    wait_until(driver, 'return Module.zephyrquillEnded === 0', 'Q ends the program')
    check('has ended' in status_text(driver) and
          not driver.find_element(By.ID, 'window').is_displayed(),
          'Q ends the program and the page says so')


def test_toolbar(driver, s):
    names = [b.accessible_name for b in driver.find_elements(By.CSS_SELECTOR, '#toolbar button')]
    check(sorted(names) == sorted(TOOLBAR), 'the toolbar has a button for every command: ' + ', '.join(names))
    check(all(pressed(driver, name) in ('true', 'false') for name in TOGGLES) and
          all(pressed(driver, name) is None for name in TOOLBAR if name not in TOGGLES),
          'the toggles expose aria-pressed, the other buttons do not')
    check(pressed(driver, 'Autopilot') == 'false', 'Autopilot shows the autopilot off')
    # A zoom button does nothing while the autopilot is on, as Z does.
    s.changes('key Space', lambda: (button(driver, 'Autopilot').click(), wait_idle(driver)),
              'the Autopilot button')
    check(pressed(driver, 'Autopilot') == 'true', 'Autopilot shows the autopilot on')
    s.do('key Z', lambda: (button(driver, 'Zoom in').click(), wait_idle(driver)))
    zoomed = s.same_as_headless('after Zoom in with the autopilot on')
    check(zoomed == headless_run(s.program, s.script[:-1] + ['timer'])[0],
          'Zoom in does nothing but the tick while the autopilot is on, as Z')
    s.changes('key Space', lambda: (button(driver, 'Autopilot').click(), wait_idle(driver)),
              'the Autopilot button again')
    for name, key in [('Zoom in', 'Z'), ('Zoom out', 'X'), ('Pan left', 'Left'),
                      ('Pan right', 'Right'), ('Pan up', 'Up'), ('Pan down', 'Down'),
                      ('Colours', 'C'), ('Stopping rule', 'S'), ('Markers', 'T'),
                      ('Julia', 'F'), ('Julia', 'F'), ('Home', 'Esc')]:
        was = pressed(driver, name)
        s.changes('key ' + key, lambda: (button(driver, name).click(), wait_idle(driver)),
                  'the %s button (key %s)' % (name, key))
        if name in TOGGLES:
            check(pressed(driver, name) != was, '%s shows its new state' % name)
    # Keys go to the program only while its window has the focus.
    before = canvas_rgb(driver)[2]
    ActionChains(driver).send_keys('c').perform()
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'a key with the focus on a button is not the program\'s')
    button(driver, 'Coordinates').click()
    wait_until(driver, 'return document.getElementById("box").open', 'Coordinates opens the box')
    driver.find_element(By.ID, 'box-ok').click()
    wait_until(driver, 'return !document.getElementById("box").open', 'OK closes the box')
    s.script.append('key D')
    wait_idle(driver)
    check(driver.switch_to.active_element.accessible_name == 'Coordinates',
          'the focus is back on the button when the box closes')
    s.same_as_headless('after the Coordinates button')
    focus_canvas(driver)


def test_gestures(driver, s):
    """Touches, the wheel and the mouse's right button, through the DevTools
    protocol, in manual mode at 320 x 240."""
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': True, 'maxTouchPoints': 5})
    try:
        def tap(x, y):
            point = canvas_point(driver, x, y)
            touch(driver, 'touchStart', [point])
            touch(driver, 'touchEnd', [])
            wait_idle(driver)
        s.changes('lclick 100 80', lambda: tap(100, 80), 'a tap at (100, 80)')
        # On a touch screen the finger's focus shows no ring over the picture,
        # and the frame has no handle's strip.
        ring, strip = driver.execute_script("""
            const c = document.getElementById('canvas');
            const f = getComputedStyle(document.getElementById('frame'));
            return [document.activeElement === c && c.matches(':focus-visible') ?
                    getComputedStyle(c).outlineStyle : 'none', [f.resize, f.paddingRight]];""")
        check(ring == 'none' and strip == ['none', '0px'],
              'on a touch screen a tap shows no focus ring and the frame no resize strip')

        def double_tap(x, y):
            x, y = canvas_point(driver, x, y)
            driver.execute_cdp_cmd('Input.synthesizeTapGesture',
                                   {'x': x, 'y': y, 'tapCount': 2, 'gestureSourceType': 'touch'})
            wait_idle(driver)
        s.changes(['lclick 120 90', 'key Z'], lambda: double_tap(120, 90),
                  'a double tap (recentres once, then zooms in there)')

        def long_press(x, y):
            point = canvas_point(driver, x, y)
            touch(driver, 'touchStart', [point])
            wait_until(driver, 'return document.getElementById("press-cue").classList.contains('
                       '"taken")', 'the long press is taken')
            touch(driver, 'touchEnd', [])
            wait_idle(driver)
        # A right click asks for the autopilot; the next tick shows it.
        s.changes(['rclick 200 100', 'timer'], lambda: (long_press(200, 100), tick(driver, 1)),
                  'a press held 500 ms (a right click: autopilot on) and a tick')
        s.changes(['rclick 200 100', 'timer'], lambda: (long_press(200, 100), tick(driver, 1)),
                  'a second long press (autopilot off) and a tick')
        check(driver.execute_script('return document.getElementById("press-cue").hidden'),
              'the cue goes when the finger lifts')

        def drag(start, end, steps=5):
            touch(driver, 'touchStart', [canvas_point(driver, *start)])
            for i in range(1, steps + 1):
                x = start[0] + (end[0] - start[0]) * i / steps
                y = start[1] + (end[1] - start[1]) * i / steps
                touch(driver, 'touchMove', [canvas_point(driver, x, y)])
            touch(driver, 'touchEnd', [])
            wait_idle(driver)
        # 2.5 tenths of the window: two steps each way.
        s.changes(['key Left', 'key Left'], lambda: drag((60, 120), (140, 120)),
                  'a drag to the right (the picture follows: two pans left)')
        s.changes(['key Down', 'key Down'], lambda: drag((160, 200), (160, 140)),
                  'a drag upwards (two pans down)')

        def pinch(apart_from, apart_to, steps=6):
            cx, cy = 160, 120
            for i in range(steps + 1):
                half = (apart_from + (apart_to - apart_from) * i / steps) / 2
                points = [canvas_point(driver, cx - half, cy), canvas_point(driver, cx + half, cy)]
                touch(driver, 'touchStart' if i == 0 else 'touchMove', points)
            touch(driver, 'touchEnd', [])
            wait_idle(driver)
        # 100 -> 150 pixels apart: 1.2 and 1.44 are passed, two steps in.
        s.changes(['key Z', 'key Z'], lambda: pinch(100, 150), 'spreading two fingers (Z, Z)')
        s.changes(['key X'], lambda: pinch(150, 120), 'closing two fingers by a fifth (X)')

        def wheel(delta):
            x, y = canvas_point(driver, 160, 120)
            mouse(driver, 'mouseWheel', x, y, deltaX=0, deltaY=delta)
            wait_idle(driver)
        s.changes('key Z', lambda: wheel(-100), 'the wheel away from the user (Z)')
        s.changes('key X', lambda: wheel(100), 'the wheel towards the user (X)')

        def right_click(x, y):
            mouse(driver, 'mousePressed', *canvas_point(driver, x, y), button='right',
                  clickCount=1)
            mouse(driver, 'mouseReleased', *canvas_point(driver, x, y), button='right',
                  clickCount=1)
            wait_idle(driver)
        s.changes(['rclick 10 10', 'timer'], lambda: (right_click(10, 10), tick(driver, 1)),
                  'a right click and a tick')
        s.changes(['rclick 10 10', 'timer'], lambda: (right_click(10, 10), tick(driver, 1)),
                  'a second right click and a tick')
        style = driver.execute_script(
            'return getComputedStyle(document.getElementById("canvas")).touchAction')
        root = driver.execute_script(
            'return getComputedStyle(document.documentElement).touchAction')
        check(style == 'none' and root == 'pan-x pan-y',
              'touches over the window are the program\'s alone, and elsewhere the page pans '
              'but never zooms')
    finally:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})


def test_help(driver, s):
    # The help's table against the shell's: every bound key there, and each
    # row one action of its own.
    rows = driver.execute_script("""
        return [...document.querySelectorAll('#help-keys tr[data-codes]')]
            .map(r => r.dataset.codes.split(' ').map(Number));""")
    actions = driver.execute_script("""
        const p = Module.program; const a = [];
        for (let code = 0; code < 256; code++) a.push(p.keyAction(code));
        return a;""")
    bound = {code for code in range(256) if actions[code] != 0}
    listed = [code for row in rows for code in row]
    check(sorted(listed) == sorted(bound),
          'the help lists every key the shell binds, and only those: %s' % sorted(bound))
    row_actions = [{actions[code] for code in row} for row in rows]
    check(all(len(a) == 1 for a in row_actions) and
          len({next(iter(a)) for a in row_actions}) == len(rows),
          'each row of the help is one action of the key table')

    before = canvas_rgb(driver)[2]
    focus_canvas(driver)
    ActionChains(driver).send_keys('?').perform()
    wait_until(driver, 'return document.getElementById("help").open', '? opens the help')
    ActionChains(driver).send_keys('c').send_keys(Keys.ARROW_LEFT).perform()
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'while the help is open the program gets no keys')
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    wait_until(driver, 'return !document.getElementById("help").open', 'Esc closes the help')
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'Esc closing the help is not the program\'s Esc')
    ActionChains(driver).send_keys(Keys.F1).perform()
    wait_until(driver, 'return document.getElementById("help").open', 'F1 opens the help')
    driver.find_element(By.ID, 'help-close').click()
    wait_until(driver, 'return !document.getElementById("help").open', 'its button closes it')
    button(driver, 'Help').click()
    wait_until(driver, 'return document.getElementById("help").open', 'Help opens the help')
    check(True, '?, F1 and the Help button open the help; Esc and Close close it')
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    wait_until(driver, 'return !document.getElementById("help").open', 'Esc closes the help')
    s.same_as_headless('after the help')

    # Tab stops once at the toolbar, whose buttons the arrow keys reach (a
    # roving tabindex), then at the window's close button and the window.
    driver.execute_script('window.scrollTo(0, 0)')

    def focused():
        element = driver.switch_to.active_element
        return element.get_attribute('id') or element.accessible_name

    def keys(key, back=False):
        actions = ActionChains(driver)
        if back:
            actions.key_down(Keys.SHIFT)
        actions.send_keys(key)
        if back:
            actions.key_up(Keys.SHIFT)
        actions.perform()
        return focused()
    focus_canvas(driver)
    reached = [keys(Keys.TAB, back=True) for _ in range(2)]
    reached += [keys(Keys.TAB) for _ in range(2)]
    check(reached[0] == 'close' and reached[1] in TOOLBAR and reached[2:] == ['close', 'canvas'],
          'Tab stops at the toolbar once, the close button and the window: %s' % reached)
    keys(Keys.TAB, back=True)
    keys(Keys.TAB, back=True)
    order = [element.accessible_name
             for element in driver.find_elements(By.CSS_SELECTOR, '#toolbar button')]
    home = keys(Keys.HOME)
    arrows = [keys(Keys.ARROW_RIGHT) for _ in order]
    check(sorted(order) == sorted(TOOLBAR) and home == order[0] and
          arrows == order[1:] + order[:1] and keys(Keys.ARROW_LEFT) == order[-1] and
          keys(Keys.ARROW_RIGHT) == order[0] and keys(Keys.END) == order[-1],
          'the arrow keys move through every button of the toolbar (round), Home and End '
          'to its ends')
    tab_stops = driver.execute_script(
        'return [...document.querySelectorAll("#toolbar button")].filter(b => b.tabIndex === 0)'
        '.map(b => b.title)')
    check(tab_stops == [order[-1]] and keys(Keys.TAB) == 'close' and
          keys(Keys.TAB, back=True) == order[-1],
          'the toolbar\'s one Tab stop is the button last focused')
    focus_canvas(driver)
    outline = driver.execute_script("""
        const c = document.getElementById('canvas');
        return c.matches(':focus-visible') ? getComputedStyle(c).outlineStyle : 'none';""")
    check(outline == 'solid', 'the window\'s focus is visible')
    role, name = driver.execute_script("""
        const c = document.getElementById('canvas');
        return [c.getAttribute('role'), c.getAttribute('aria-label')];""")
    check(role == 'img' and name.startswith('The Mandelbrot set, centre ') and 'width' in name,
          'the canvas is an image named by what it shows: ' + name)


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
    driver.get(base + '/?seed=%d' % SEED)
    wait_page_ready(driver)
    first = canvas_rgb(driver)[2]
    wait_presents(driver, 3, 'ticks on the real timer')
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

    # The canvas's name follows the picture, at most once a second.
    changes = driver.execute_async_script("""
        const done = arguments[0];
        const canvas = document.getElementById('canvas');
        let count = 0;
        const observer = new MutationObserver(() => count++);
        observer.observe(canvas, {attributes: true, attributeFilter: ['aria-label']});
        const start = performance.now();
        setTimeout(() => { observer.disconnect(); done([count, performance.now() - start]); }, 2500);
    """)
    check(1 <= changes[0] <= 1 + changes[1] / 1000,
          'the canvas\'s name changed %d times in %.1f s of ticks' % (changes[0], changes[1] / 1000))

    # Fullscreen: the window alone, 4:3 on the screen, and back.
    button(driver, 'Fullscreen').click()
    wait_until(driver, 'return document.fullscreenElement === document.getElementById("window")',
               'fullscreen')
    wait_idle(driver)
    size = driver.execute_script('const c = document.getElementById("canvas");'
                                 'return [c.width, c.height, innerWidth, innerHeight]')
    fullscreen = 'return document.querySelector("#toolbar [title=Fullscreen]").ariaPressed'
    check(driver.execute_script(fullscreen) == 'true' and size[0] * 3 == size[1] * 4 and
          (size[0] >= size[2] - 4 or size[1] >= size[3] - 3),
          'Fullscreen shows the window alone at 4:3 filling the screen: %d x %d in %d x %d' % tuple(size))
    # The toolbar is not on the screen then: a way out of the page's own.
    leave = driver.find_element(By.ID, 'leave-fullscreen')
    check(leave.is_displayed() and leave.accessible_name == 'Leave fullscreen' and
          driver.execute_script('return document.activeElement.id') == 'canvas',
          'in fullscreen the keys go to the window and "Leave fullscreen" shows')
    leave.click()
    wait_until(driver, 'return document.fullscreenElement === null', 'fullscreen left')
    check(not leave.is_displayed(), '"Leave fullscreen" leaves it, and goes')
    # The button follows at the change's event, which comes after the element.
    wait_until(driver, fullscreen + " === 'false'", 'the button after leaving fullscreen')
    check(True, 'leaving fullscreen the button shows it')

    # Pause holds the timer and releases it; the program sees nothing.
    button(driver, 'Pause').click()
    check(pressed(driver, 'Pause') == 'true', 'Pause shows it is pressed')
    wait_idle(driver)
    count = presents(driver)
    time.sleep(0.5)
    check(presents(driver) == count, 'no ticks while paused')
    # Woken with its timer long due (the hold given again, as a hidden tab
    # gives it, and a right click, which does not tick): still no tick, so
    # the session holds what the page shows.
    session = driver.execute_script('return Module.program.session()')
    driver.execute_script('Module.program.hold(true)')
    wait_idle(driver)
    x, y = canvas_point(driver, 10, 10)
    mouse(driver, 'mousePressed', x, y, button='right', clickCount=1)
    mouse(driver, 'mouseReleased', x, y, button='right', clickCount=1)
    wait_idle(driver)
    check(presents(driver) == count and
          driver.execute_script('return Module.program.session()') == session + 'rclick 10 10\n',
          'woken while paused, the page does not tick: its session is what it shows')
    mouse(driver, 'mousePressed', x, y, button='right', clickCount=1)
    mouse(driver, 'mouseReleased', x, y, button='right', clickCount=1)
    button(driver, 'Pause').click()
    wait_presents(driver, 2, 'ticks again after Pause')
    check(pressed(driver, 'Pause') == 'false', 'a second Pause releases the timer')

    # A hidden tab (the browser window minimised): no ticks; on return one
    # tick, no catch-up.
    window = driver.execute_cdp_cmd('Browser.getWindowForTarget', {})['windowId']

    def window_state(state):
        driver.execute_cdp_cmd('Browser.setWindowBounds',
                               {'windowId': window, 'bounds': {'windowState': state}})
    window_state('minimized')
    wait_until(driver, 'return document.visibilityState === "hidden"', 'the tab hidden')
    # A tick already under way when the tab went finishes first.
    wait_until(driver, 'return Module.program.idle()', 'idle while hidden')
    count = presents(driver)
    time.sleep(0.6)
    check(presents(driver) == count, 'no ticks while the tab is hidden')
    window_state('normal')
    wait_until(driver, 'return document.visibilityState === "visible"', 'visible again')
    start = time.time()
    wait_presents(driver, 1, 'a tick on return')
    time.sleep(0.3)
    elapsed = time.time() - start
    got = presents(driver) - count
    check(1 <= got <= 2 + int(elapsed / 0.12),
          'on return one tick and no catch-up: %d ticks in %.2f s' % (got, elapsed))

    driver.find_element(By.ID, 'close').click()
    wait_until(driver, 'return Module.zephyrquillEnded === 0', 'closing ends the program')
    check('has ended' in status_text(driver), 'closing ends the program and the page says so')
    again = driver.find_element(By.ID, 'again')
    check(again.is_displayed() and again.accessible_name == 'Start again',
          'after the close button the page offers "Start again"')
    again.click()
    wait_page_ready(driver)
    wait_presents(driver, 2, 'ticks after Start again')
    check(True, '"Start again" starts the program afresh')


def test_reduced_motion(base, profile):
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-reduced-motion', 'value': 'reduce'}]})
        driver.get(base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        start = driver.find_element(By.ID, 'start')
        check(start.is_displayed() and start.accessible_name == 'Start',
              'under reduced motion the page starts held, with a "Start" button')
        count = presents(driver)
        time.sleep(0.5)
        check(presents(driver) == count, 'no ticks until Start')
        start.click()
        wait_presents(driver, 2, 'ticks after Start')
        check(not start.is_displayed(), 'Start lets the picture move and goes')
    finally:
        driver.quit()


def test_crisp(base, program, profile):
    """At pixel ratios 2 and 3 (the phone's), the canvas's backing store is
    its CSS size times the ratio and shows the surface stretched at device
    pixels, and the screen shows the canvas's pixels as they are."""
    from PIL import Image
    import io
    import base64
    driver = start_browser(profile)
    try:
        for ratio, width, height, mobile in [(2, 1000, 800, False), (3, 390, 844, True)]:
            driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile})
            driver.get(base + '/?seed=%d&paused' % SEED)
            wait_page_ready(driver)
            w, h, rgb = canvas_rgb(driver)
            css = driver.execute_script(
                'const r = document.getElementById("canvas").getBoundingClientRect();'
                'return [r.left, r.top, r.width, r.height]')
            check((w, h) == (round(css[2] * ratio), round(css[3] * ratio)) and w * 3 == h * 4,
                  'at ratio %d the canvas has %d x %d device pixels for %g x %g CSS pixels'
                  % (ratio, w, h, css[2], css[3]))
            expected, _ = headless_run(program, ['size %d %d' % (w, h)])
            check(rgb == stretched(expected, w, h),
                  'at ratio %d the canvas is the surface stretched at device pixels' % ratio)
            # Without the focus ring, which is drawn over the picture.
            driver.execute_script('document.activeElement.blur()')
            shot = driver.execute_cdp_cmd('Page.captureScreenshot', {
                'format': 'png', 'clip': {'x': css[0], 'y': css[1], 'width': css[2],
                                          'height': css[3], 'scale': 1}})
            image = Image.open(io.BytesIO(base64.b64decode(shot['data']))).convert('RGB')
            check(image.size == (w, h) and image.tobytes() == rgb,
                  'at ratio %d the screen shows the canvas pixel for pixel' % ratio)
    finally:
        driver.quit()


def poster(program, script, width, height):
    """The headless program's poster (RGB bytes) after the script."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'poster.ppm')
        text = '\n'.join(script + ['poster %d %d %s' % (width, height, path)]) + '\n'
        run = launch.run([program, '--seed', SEED], text.encode(), timeout=120)
        if run.returncode != 0:
            raise RuntimeError('headless poster failed: ' + run.stderr.decode())
        got_width, got_height, rgb = pictures.read_ppm_file(path)
    assert (got_width, got_height) == (width, height)
    return rgb


def test_keep(base, program, profile, downloads):
    """Sharp, Save picture, Save large picture and Record video, on the
    paused page: the pictures equal the headless program's."""
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                               {'behavior': 'allow', 'downloadPath': downloads})
        driver.get(base + '/?seed=%d&paused' % SEED)
        wait_page_ready(driver)
        width, height = canvas_rgb(driver)[:2]
        script = ['size %d %d' % (width, height), 'timer 5']
        tick(driver, 5)

        # Sharp: the large picture at the canvas's device size, renewed when
        # the frame changes.
        def sharp_rgb():
            return canvas_rgb(driver, 'sharp')
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures === "1"',
                   'the sharp picture', 60)
        check(pressed(driver, 'Sharp') == 'true', 'Sharp shows it is on')
        got_width, got_height, rgb = sharp_rgb()
        check((got_width, got_height) == (width, height) and
              rgb == poster(program, script, width, height),
              'Sharp shows the headless poster of %d x %d, pixel for pixel' % (width, height))
        tick(driver, 1)
        script.append('timer')
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures === "2"',
                   'the next sharp picture', 60)
        check(sharp_rgb()[2] == poster(program, script, width, height),
              'after a tick Sharp shows the new poster')

        button(driver, 'Save picture').click()
        size, rgb = decoded_png(wait_download(driver, downloads, '.png', 'Save picture'))
        check(size == (width, height) and rgb == sharp_rgb()[2],
              'Save picture saves what the window shows (here the sharp picture) as a PNG')
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        button(driver, 'Sharp').click()
        check(pressed(driver, 'Sharp') == 'false' and
              not driver.find_element(By.ID, 'sharp').is_displayed(),
              'Sharp again shows the classic picture')

        button(driver, 'Save large picture').click()
        wait_until(driver, 'return document.getElementById("large").open', 'the size dialog')
        sizes = driver.execute_script(
            'return [...document.querySelectorAll("#large input[name=size]")].map(i => i.value)')
        check(sizes == ['1920x1440', '3840x2880', '7680x5760'],
              'Save large picture offers 1920 x 1440, 3840 x 2880 and 7680 x 5760')
        driver.find_element(By.ID, 'large-render').click()
        path = wait_download(driver, downloads, '.png', 'Save large picture')
        size, rgb = decoded_png(path)
        check(size == (1920, 1440) and rgb == poster(program, script, 1920, 1440),
              'the large picture of 1920 x 1440 is the headless poster, pixel for pixel')
        check(driver.execute_script('return document.getElementById("large-progress").value')
              == 1 and 'Saved' in driver.find_element(By.ID, 'large-status').text,
              'the dialog shows the progress to the end')
        driver.find_element(By.ID, 'large-cancel').click()
        os.remove(path)

        button(driver, 'Record video').click()
        check(pressed(driver, 'Record video') == 'true', 'Record video shows it is recording')
        for _ in range(6):
            tick(driver, 1)
            time.sleep(0.05)
        button(driver, 'Record video').click()
        path = wait_download(driver, downloads, '.webm', 'Record video')
        with open(path, 'rb') as f:
            head = f.read(4)
        check(head == b'\x1a\x45\xdf\xa3' and os.path.getsize(path) > 100,
              'Record video downloads a WebM of %d bytes when stopped' % os.path.getsize(path))
        # Its frames read too, so the duration written in left the file whole.
        probe = subprocess.run(['ffprobe', '-v', 'error', '-count_frames', '-show_entries',
                                'format=duration:stream=nb_read_frames',
                                '-of', 'default=noprint_wrappers=1:nokey=1', path],
                               capture_output=True, text=True, timeout=60)
        frames, duration = (probe.stdout.split() + ['', ''])[:2]
        check(probe.returncode == 0 and frames.isdigit() and int(frames) >= 1 and
              duration.replace('.', '', 1).isdigit() and 0.2 < float(duration) < 60,
              'the WebM carries its duration, %s s, and its %s frames read (ffprobe) %s'
              % (duration, frames, probe.stderr.strip()))
    finally:
        driver.quit()


def test_offline(page_dir, profile, folder):
    """After one visit the page opens with no server at all; a new version
    of the site replaces the old one."""
    server, driver = first_visit(page_dir, profile, folder)
    port = server.port
    try:
        wait_until(driver, 'return navigator.serviceWorker.controller !== null',
                   'the service worker in charge', 30)
        # The workers' engine is kept once it has been used.
        # The page runs on its own timer here, so by the time a busy machine
        # looks, the count may be past 1.
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures >= 1',
                   'the sharp picture', 60)
        wait_until(driver, """return caches.keys().then(k => caches.open(k[0])).then(c =>
                   c.match('zephyrquill-bands.wasm')).then(r => !!r)""", 'the engine kept', 30)
        server.stop()
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        wait_presents(driver, 2, 'ticks offline')
        check(True, 'with no server the page opens from what its service worker keeps, and runs')
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures >= 1',
                   'the sharp picture offline', 60)
        check(True, 'offline the workers start too, once used (Sharp)')

        # A new version: another stylesheet and the worker that names it.
        with open(os.path.join(folder, 'zephyrquill.css'), 'a') as f:
            f.write('\n#toolbar { --zq-test-version: 2; }\n')
        with open(os.path.join(folder, 'sw.js')) as f:
            worker = f.read()
        start = worker.index("const version = '") + 17
        worker = worker[:start] + 'new-' + worker[start:]
        with open(os.path.join(folder, 'sw.js'), 'w') as f:
            f.write(worker)
        server = PageServer(folder, port)
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        # On two cores this takes about a minute (three seconds on eleven).
        wait_until(driver, """return caches.keys().then(k => k.length === 1 &&
                   k[0].startsWith('zephyrquill-new-'))""", 'the new version kept', 180)
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        version = driver.execute_script(
            'return getComputedStyle(document.getElementById("toolbar"))'
            '.getPropertyValue("--zq-test-version").trim()')
        check(version == '2', 'a new version of the site takes the place of the old one')
        server.stop()
    finally:
        driver.quit()


def test_bad_input(driver, base, page_dir):
    driver.get(base + '/?seed=12x')
    wait_until(driver, 'return document.getElementById("status").className === "error"', 'error')
    check('seed' in status_text(driver), 'a bad seed is named on the page')
    driver.get('file://' + os.path.abspath(os.path.join(page_dir, 'index.html')))
    check('web server' in status_text(driver), 'a page opened from file:// says why it cannot run')


def test_without_webassembly(base, profile):
    # V8 without its compilers has no WebAssembly.
    driver = start_browser(profile, ['--js-flags=--jitless'])
    try:
        driver.get(base + '/')
        wait_until(driver, 'return document.getElementById("status").className === "error"',
                   'the message')
        check('no WebAssembly' in status_text(driver),
              'a browser without WebAssembly gets a message')
    finally:
        driver.quit()


def main():
    arguments = page_test_arguments('browser_test.py', 'HEADLESS_PROGRAM')
    if not isinstance(arguments, tuple):
        return arguments
    page_dir, program = arguments
    if not os.access(program, os.X_OK):
        print('no headless program at %s: build the native build first' % program,
              file=sys.stderr)
        return 1

    def tests(server, profiles):
        base = server.base
        driver = start_browser(os.path.join(profiles, 'a'))
        try:
            test_paused_page(driver, base, program)
            test_running_page(driver, base)
            test_bad_input(driver, base, page_dir)
            test_refused_links(driver, base)
            test_replay_progress(driver, base)
        finally:
            driver.quit()
        test_reduced_motion(base, os.path.join(profiles, 'b'))
        test_crisp(base, program, os.path.join(profiles, 'c'))
        test_phone(base, os.path.join(profiles, 'h'))
        downloads = os.path.join(profiles, 'downloads')
        os.makedirs(downloads)
        test_keep(base, program, os.path.join(profiles, 'e'), downloads)
        shares = os.path.join(profiles, 'shares')
        os.makedirs(shares)
        test_share(base, program, os.path.join(profiles, 'g'), shares)
        site = os.path.join(profiles, 'site')
        os.makedirs(site)
        test_offline(page_dir, os.path.join(profiles, 'f'), site)
        kept = os.path.join(profiles, 'kept')
        os.makedirs(kept)
        test_parts_kept(page_dir, os.path.join(profiles, 'i'), kept)
        test_without_webassembly(base, os.path.join(profiles, 'd'))

    return serve_page_for_tests(page_dir, 'zq-browser-', tests)


if __name__ == '__main__':
    sys.exit(main())
