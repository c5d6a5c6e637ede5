# SPDX-License-Identifier: MIT
"""The deep picture under a finger: what the engine sends while a finger
moves the picture waits for it, and is all there when the finger stops."""
from browser import canvas_rgb, check, wait_until
from deep_driving import address, fields, native_render, page_point, wait_deep
from page_driving import touch

PICTURES = 'return window.zephyrquill.deep.pictures()'
# Seahorse valley: detail everywhere, quick to render.
PLACE = '#deep&re=-0.7453&im=0.1127&zoom=300&it=500'


def test_gestures(driver, base, native):
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': True, 'maxTouchPoints': 5})
    try:
        driver.get(base + '/' + PLACE)
        wait_deep(driver, 'the picture of ' + PLACE)
        check_bands_wait_for_the_finger(driver, native)
    finally:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})


def check_bands_wait_for_the_finger(driver, native):
    """A finger down and moved, then more iterations: the new view's picture
    is done while the finger still holds the old one where it put it. Back
    where it began and up (no move), the canvas is the new view's picture,
    pixel for pixel: the bands that came under the finger were painted."""
    before = address(driver)
    done = driver.execute_script(PICTURES)
    (x, y), _ = page_point(driver, 0, 0)
    touch(driver, 'touchStart', [(x, y)])
    touch(driver, 'touchMove', [(x + 40, y + 30)])
    wait_until(driver, 'return document.getElementById("deep-canvas").style.transform !== ""',
               'the picture follows the finger')
    driver.execute_script('document.getElementById("deep-more").click()')
    wait_until(driver, PICTURES + ' > arguments[0]', 'the new picture done under the finger', 120,
               done)
    held = canvas_rgb(driver, 'deep-canvas')[2]
    touch(driver, 'touchMove', [(x, y)])
    touch(driver, 'touchEnd', [])
    wait_deep(driver, 'the finger up')
    after = address(driver)
    width, height, rgb = canvas_rgb(driver, 'deep-canvas')
    a, b = fields(before), fields(after)
    check([a[k] for k in ('re', 'im', 'zoom')] == [b[k] for k in ('re', 'im', 'zoom')]
          and int(b['it']) == 2 * int(a['it']) and held != rgb
          and rgb == native_render(native, after, width, height),
          'the bands that came under a finger were held, and painted when it stopped: the '
          'canvas equals zephyrquill-deep render --out of ' + after)
