# SPDX-License-Identifier: MIT
"""What the browser tests do to the page: ticks, keys, the toolbar's
buttons, touches and the mouse through the DevTools protocol, and the
pictures the page has drawn or saved."""
import os

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from browser import wait_idle, wait_until


def tick(driver, count):
    for _ in range(count):
        driver.execute_script('window.zephyrquill.tick()')
        wait_idle(driver)


def focus_canvas(driver):
    driver.execute_script('document.getElementById("canvas").focus()')


def press(driver, key, modifier=None, idle=True):
    """The key (with the modifier held), then the classic program idle
    (unless not asked: the deep mode waits on its own)."""
    actions = ActionChains(driver)
    if modifier:
        actions.key_down(modifier)
    actions.send_keys(key)
    if modifier:
        actions.key_up(modifier)
    actions.perform()
    if idle:
        wait_idle(driver)


def set_frame(driver, width, height):
    driver.execute_script(
        'const f = document.getElementById("frame");'
        'f.style.width = arguments[0] + "px"; f.style.height = arguments[1] + "px";',
        width, height)
    wait_idle(driver)


def button(driver, name):
    """The toolbar's button of that accessible name."""
    for element in driver.find_elements(By.CSS_SELECTOR, '#toolbar button'):
        if element.accessible_name == name:
            return element
    raise AssertionError('no button named "%s"' % name)


def pressed(driver, name):
    return button(driver, name).get_attribute('aria-pressed')


def canvas_point(driver, x, y):
    """The page point (CSS pixels) at the centre of canvas pixel (x, y)."""
    return driver.execute_script("""
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return [r.left + (arguments[0] + 0.5) * r.width / c.width,
                r.top + (arguments[1] + 0.5) * r.height / c.height];""", x, y)


def touch(driver, kind, points):
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
        'type': kind,
        'touchPoints': [{'x': x, 'y': y, 'id': i} for i, (x, y) in enumerate(points)]})


def mouse(driver, kind, x, y, **more):
    event = {'type': kind, 'x': x, 'y': y}
    event.update(more)
    driver.execute_cdp_cmd('Input.dispatchMouseEvent', event)


def presents(driver):
    return driver.execute_script('return Module.program.presents()')


def wait_presents(driver, count, what):
    wait_until(driver, 'return Module.program.presents() >= arguments[0]', what, 20,
               presents(driver) + count)


def wait_download(driver, folder, extension, what):
    """The one file of that extension the browser has finished saving."""
    found = []

    def finished(_):
        names = [n for n in os.listdir(folder) if n.endswith(extension)]
        if names:
            found.append(os.path.join(folder, names[0]))
        return bool(names)
    try:
        WebDriverWait(driver, 60, poll_frequency=0.05).until(finished)
    except TimeoutException:
        raise AssertionError('timed out waiting for the download: ' + what)
    return found[0]


def decoded_png(path):
    from PIL import Image
    with Image.open(path) as image:
        return image.size, image.convert('RGB').tobytes()

