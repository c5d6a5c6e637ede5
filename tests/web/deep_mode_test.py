#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's deep mode in headless chromium, against the native programs.

deep_mode_test.py PAGE_DIR NATIVE_BUILD_DIR

The toolbar's Deep switch there and back leaves the classic window as it
was (its picture the headless program's). With the deep engine built
(page/deep_engine.js): an address opened fresh shows its place (the canvas
equals `zephyrquill-deep render --out` of it at the canvas's size), and
so does the picture that came while a finger held the last one; the
wheel and a pinch keep the point under the cursor and the fingers (the
addresses before and after, worked out exactly); Back
returns to the previous address and its picture; Save picture writes a PNG
that the native renderer reads back at its place; a malformed address gets
a message and the whole set.
"""
import os
import sys

from selenium.webdriver.common.by import By

from browser import (SEED, canvas_rgb, check, page_test_arguments,
                     serve_page_for_tests, start_browser, wait_page_ready, wait_until)
from deep_controls import test_controls
from deep_driving import (address, check_point_kept, fields, native_render, native_rgb,
                          page_point, wait_deep, wait_moved)
from deep_gesture_checks import test_gestures
from page_driving import button, decoded_png, mouse, touch, wait_download
# A place where the picture has detail everywhere (about 1,600 different
# counts at 900 x 500), beyond a double's reach: the centre of Flake.
PLACE = ('#deep&re=-1.999966194450370304184346885063505796755315415'
         '&im=3.00138243679093832e-34&zoom=4.5e40&it=4000')
CLASSIC_ONLY = ['Stopping rule', 'Markers', 'Julia', 'Coordinates', 'Sharp', 'Pause',
                'Record video']
CLASSIC_SHOWS = 'return !document.documentElement.dataset.mode'
def shows(driver, name):
    """Whether the toolbar's button of that title shows."""
    return driver.find_element(By.CSS_SELECTOR, '#toolbar button[title="%s"]' % name).is_displayed()


def test_switch(driver, base, engine_built):
    """Deep and back: the classic window's picture and address as they were."""
    driver.get(base + '/?seed=%d&paused' % SEED)
    wait_page_ready(driver)
    before = canvas_rgb(driver)
    start = driver.current_url
    session = driver.execute_script('return Module.program.session()')
    button(driver, 'Deep').click()
    wait_until(driver, 'return location.hash.startsWith("#deep") && '
               '!document.getElementById("deep").hidden', 'the deep mode shows')
    check(not any(shows(driver, name) for name in CLASSIC_ONLY)
          and button(driver, 'Deep').get_attribute('aria-pressed') == 'true',
          'in the deep mode the classic window\'s own buttons are gone, Deep pressed')
    if engine_built:
        wait_deep(driver, 'the whole set in the deep mode')
        f = fields(address(driver))
        check((f['re'], f['im'], f['zoom']) == ('-0.75', '0', '1'),
              'the deep mode starts at the whole set: ' + address(driver))
    else:
        wait_until(driver, 'return document.getElementById("deep-status").textContent'
                   '.startsWith("The deep engine could not be loaded")',
                   'the message of an engine that is not there')
        check(True, 'without its engine the deep mode says so')
    button(driver, 'Deep').click()
    wait_until(driver, CLASSIC_SHOWS, 'the classic window')
    check(driver.current_url == start and canvas_rgb(driver) == before
          and driver.execute_script('return Module.program.session()') == session
          and all(shows(driver, name) for name in CLASSIC_ONLY),
          'back in the classic mode: its address, picture, session and buttons as they were')
    driver.back()
    wait_until(driver, 'return !document.getElementById("deep").hidden', 'Back: the deep mode')
    driver.back()
    wait_until(driver, CLASSIC_SHOWS, 'Back: the classic')
    check(canvas_rgb(driver) == before, 'Back and Back again: the classic window as it was')


def test_places(driver, base, native, downloads):
    # Touch from the start: a touch screen's layout (larger buttons) is
    # there before the picture's place is read.
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': True, 'maxTouchPoints': 5})
    try:
        places(driver, base, native, downloads)
    finally:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})


def places(driver, base, native, downloads):
    driver.get(base + '/' + PLACE)
    wait_deep(driver, 'the place of an address opened fresh')
    width, height, rgb = canvas_rgb(driver, 'deep-canvas')
    check(address(driver) == PLACE, 'the address stays as it was opened')
    check(rgb == native_render(native, PLACE, width, height),
          'an address opened fresh shows its place: the canvas (%d x %d) equals '
          'zephyrquill-deep render --out' % (width, height))
    first = address(driver)

    at, (x, y) = page_point(driver, width * 0.3, -height * 0.2)
    mouse(driver, 'mouseWheel', *at, deltaX=0, deltaY=-100)
    wheeled = wait_moved(driver, first, 'a wheel notch')
    check_point_kept(driver, first, wheeled, x, y, 'the wheel')
    wheeled_rgb = canvas_rgb(driver, 'deep-canvas')[2]

    (cx, cy), (mx, my) = page_point(driver, -width * 0.2, height * 0.1)
    for i in range(7):
        half = 40 + 10 * i
        touch(driver, 'touchStart' if i == 0 else 'touchMove', [(cx - half, cy), (cx + half, cy)])
    touch(driver, 'touchEnd', [])
    pinched = wait_moved(driver, wheeled, 'a pinch')
    check_point_kept(driver, wheeled, pinched, mx, my, 'the pinch')

    driver.back()
    back = wait_moved(driver, pinched, 'Back')
    check(back == wheeled and canvas_rgb(driver, 'deep-canvas')[2] == wheeled_rgb,
          'Back returns to the previous address and its picture')

    button(driver, 'Save picture').click()
    saved = wait_download(driver, downloads, '.png', 'the deep picture')
    check(os.path.basename(saved).startswith('zephyrquill-deep-'),
          'Save picture names it as the native window does: ' + os.path.basename(saved))
    size, png_rgb = decoded_png(saved)
    again = native_rgb(native, ['--location', saved], *size)
    check(size == (width, height) and png_rgb == again,
          'Save picture: a PNG whose location the native renderer reads back to that picture')

    driver.get(base + '/#deep&re=-0.5&im=1x&zoom=3')
    wait_deep(driver, 'a malformed address')
    status = driver.execute_script('return document.getElementById("deep-status").textContent')
    f = fields(address(driver))
    check('im is not a decimal: 1x' in status and (f['re'], f['zoom']) == ('-0.75', '1'),
          'a malformed address gets its message and the whole set: ' + status)


def main():
    arguments = page_test_arguments('deep_mode_test.py', 'NATIVE_BUILD_DIR')
    if not isinstance(arguments, tuple):
        return arguments
    page_dir, native = arguments
    engine_built = os.path.isfile(os.path.join(page_dir, 'page', 'deep_engine.js'))

    def tests(server, folder):
        downloads = os.path.join(folder, 'downloads')
        os.makedirs(downloads)
        driver = start_browser(os.path.join(folder, 'profile'), size=(900, 700))
        try:
            driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                   {'behavior': 'allow', 'downloadPath': downloads})
            test_switch(driver, server.base, engine_built)
            if engine_built:
                test_places(driver, server.base, native, downloads)
                test_gestures(driver, server.base, native)
                large = os.path.join(folder, 'large')
                os.makedirs(large)
                test_controls(driver, server.base, native, large)
            else:
                print('not tested: the deep engine\'s places (no page/deep_engine.js built)')
        finally:
            driver.quit()

    return serve_page_for_tests(page_dir, 'zq-deep-mode-', tests)


if __name__ == '__main__':
    sys.exit(main())
