# SPDX-License-Identifier: MIT
"""The paused page's ticks, keys and a click, each compared with the headless
program after the same script."""
from selenium.webdriver.common.keys import Keys

from browser import check, wait_idle
from page_driving import canvas_point, mouse, press, tick
from window_session import measure_ticks


def test_ticks_and_keys(driver, s, first):
    """From the window at 320 x 240 whose first picture was `first`."""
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
