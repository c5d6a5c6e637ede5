# SPDX-License-Identifier: MIT
"""Touches, the wheel and the mouse's right button on the classic window of
the paused page, each compared with the headless program after the keys and
clicks it stands for."""
from browser import check, wait_idle, wait_until
from page_driving import canvas_point, mouse, tick, touch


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
