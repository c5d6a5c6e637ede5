# SPDX-License-Identifier: MIT
"""The deep mode's controls by mouse and keyboard: the point under the
mouse in the status line, the keys (each moves the address as it should,
pushing a place to go back to or replacing it), Ctrl+C and Ctrl+V, Share
and its Copy, the autopilot (Space and its button start and stop it; its
flight moves the place and replaces the address, so Back goes to where it
began), Save large picture (a PNG whose location the native renderer reads
back to the same pixels) and fullscreen's way out."""
import re
from decimal import Decimal

from selenium.webdriver.common.by import By
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from browser import check, wait_until
from deep_driving import (address, fields, native_rgb, page_point, point_at, wait_deep,
                          wait_moved)
from page_driving import button, decoded_png, mouse, press, wait_download

# A cheap place (the whole set, few iterations, by hand so they stay).
START = '#deep&re=-0.75&im=0&zoom=1&it=200'
STATUS = 'return document.getElementById("deep-status").textContent'
HISTORY = 'return history.length'
CLIPBOARD = 'navigator.clipboard.readText().then(arguments[0], () => arguments[0](null))'


def focus_picture(driver):
    driver.execute_script('document.getElementById("deep-picture").focus()')


def wait_for(driver, condition, what, timeout=60):
    """condition() true (polled), or a failure naming what was waited for."""
    try:
        WebDriverWait(driver, timeout, poll_frequency=0.02).until(lambda _: condition())
    except TimeoutException:
        raise AssertionError('timed out waiting: ' + what)


def test_pointer(driver):
    """The status line shows the point at the centre of the pixel under the
    mouse, to the pixel's digits, and none once the mouse leaves."""
    height = driver.execute_script('return document.getElementById("deep-canvas").height')
    here = address(driver)
    pixel = Decimal(4) / (Decimal(fields(here)['zoom']) * height)
    field = re.compile('\u2003(-?\\d+\\.\\d+) ([+-]\\d+\\.\\d+) i$')

    def off(expected):
        found = field.search(driver.execute_script(STATUS))
        if not found:
            return None
        return max(abs(Decimal(found.group(1)) - expected[0]),
                   abs(Decimal(found.group(2)) - expected[1])) / pixel
    for share in (0.3, -0.4):
        at, (x, y) = page_point(driver, share * height, -share * height / 2)
        mouse(driver, 'mouseMoved', *at)
        expected = point_at(here, height, x + 0.5, y + 0.5)
        # Rounded to the pixel's digits, it is within half a pixel.
        wait_for(driver, lambda: (off(expected) is not None and off(expected) <= Decimal('0.5')),
                 'the point under the mouse at (%s, %s) in the status line' % (x, y))
        check(True, 'the status line shows the point under the mouse at (%s, %s): %s'
              % (x, y, field.search(driver.execute_script(STATUS)).group(0).strip()))
    mouse(driver, 'mouseMoved', 2, 2)
    wait_for(driver, lambda: not field.search(driver.execute_script(STATUS)),
             'the point gone with the mouse')
    check(True, 'the mouse off the picture: no point in the status line')


def moves(driver, steps, what):
    """Each step (keys, or a button's id, the fields it changes, 'push' or
    'replace'): the address moves to those fields, the others as they were,
    and history has a new entry for a push only."""
    for keys, changes, place in steps:
        before = address(driver)
        length = driver.execute_script(HISTORY)
        if isinstance(keys, str):
            driver.find_element(By.ID, keys).click()
        else:
            focus_picture(driver)
            press(driver, *keys, idle=False)
        after = wait_moved(driver, before, '%s %r' % (what, keys))
        expected = dict(fields(before), **changes)
        got = fields(after)
        if changes.get('it') == 'auto':
            expected['it'] = got['it'] if int(got['it']) >= 1000 else '1000 or more'
        added = driver.execute_script(HISTORY) - length
        check(got == expected and added == (1 if place == 'push' else 0),
              '%s %r: %s, %s (%d new history entries)' % (what, keys, after, place, added))


def test_keys(driver, colourings):
    """The keys, Ctrl+C and Ctrl+V: the pan keys move by an eighth of the
    height (half the plane's unit at zoom 1), + and - zoom by 2 about the
    centre, [ and ] (and the buttons beside the status line) halve and
    double the iterations, C the next colouring,
    Home the whole set with automatic iterations, the colouring kept."""
    moves(driver, [
        (('c',), {'colouring': colourings[1]}, 'replace'),
        ((']',), {'it': '400'}, 'replace'),
        (('[',), {'it': '200'}, 'replace'),
        ('deep-more', {'it': '400'}, 'replace'),
        ('deep-fewer', {'it': '200'}, 'replace'),
        (('+',), {'zoom': '2'}, 'push'),
        (('-',), {'zoom': '1'}, 'push'),
        ((Keys.ARROW_LEFT,), {'re': '-1.25'}, 'push'),
        ((Keys.ARROW_UP,), {'im': '0.5'}, 'push'),
    ], 'the key or button')
    copied = address(driver)
    press(driver, 'c', Keys.CONTROL, idle=False)
    wait_for(driver, lambda: 'real = "-1.25"' in (driver.execute_async_script(CLIPBOARD) or ''),
             'Ctrl+C: the location on the clipboard')
    check(True, 'Ctrl+C puts the location on the clipboard')
    moves(driver, [
        ((Keys.ARROW_RIGHT,), {'re': '-0.75'}, 'push'),
        ((Keys.ARROW_DOWN,), {'im': '0'}, 'push'),
        ((Keys.HOME,), {'it': 'auto'}, 'push'),
    ], 'the key')
    moves(driver, [(('v', Keys.CONTROL), fields(copied), 'push')], 'Ctrl+V, the copied place:')


def test_share(driver):
    """Share shows the address in its field; its Copy puts it on the
    clipboard."""
    driver.execute_async_script('navigator.clipboard.writeText("-").then(arguments[0])')
    button(driver, 'Share').click()
    wait_until(driver, 'return document.getElementById("share").open', 'the share dialog')
    link = driver.execute_script('return location.href')
    field = driver.find_element(By.ID, 'share-link')
    check(field.get_attribute('value') == link, 'Share shows the address: ' + link)
    driver.find_element(By.ID, 'share-copy').click()
    wait_for(driver, lambda: driver.execute_async_script(CLIPBOARD) == link, 'Copy')
    check('on the clipboard' in driver.find_element(By.ID, 'share-status').text,
          'Copy puts the address on the clipboard and says so')
    driver.find_element(By.ID, 'share-close').click()


def flying(driver, on):
    wait_until(driver, 'return document.querySelector("#toolbar [title=Autopilot]")'
               '.getAttribute("aria-pressed") === arguments[0] && document.getElementById('
               '"deep-status").textContent.includes(arguments[1])', 'the autopilot ' + on, 20,
               'true' if on == 'on' else 'false', 'autopilot ' + on)


def fly(driver, start, stop, what):
    """Started by `start`, the flight moves the place step after step; `stop`
    stops it, and Back goes to where it began (the steps replaced the
    address, the flight's first view pushed it)."""
    before = address(driver)
    start()
    flying(driver, 'on')
    first = wait_moved_live(driver, before)
    later = wait_moved_live(driver, first)
    stop()
    flying(driver, 'off')
    last = address(driver)
    check(fields(later)['zoom'] != fields(before)['zoom'],
          '%s: the flight moves the place: %s to %s' % (what, before, later))
    driver.back()
    wait_until(driver, 'return location.hash === arguments[0]', 'Back after the flight to '
               + before, 20, before)
    wait_deep(driver, 'the place before the flight')
    driver.forward()
    wait_until(driver, 'return location.hash === arguments[0]', 'Forward to the flight\'s end',
               20, last)
    wait_deep(driver, 'the flight\'s end')
    driver.back()
    wait_until(driver, 'return location.hash === arguments[0]', 'Back again', 20, before)
    wait_deep(driver, 'the place before the flight')
    check(True, what + ': Back goes to where the flight began, Forward to where it stopped')


def wait_moved_live(driver, before):
    """The address moved on from `before` (the flight goes on: its picture
    need not be done)."""
    wait_until(driver, 'return location.hash !== arguments[0]', 'the flight moves on', 60, before)
    return address(driver)


def test_autopilot(driver):
    def space():
        focus_picture(driver)
        press(driver, ' ', idle=False)

    def autopilot_button():
        button(driver, 'Autopilot').click()
    fly(driver, space, autopilot_button, 'Space, then the Autopilot button')
    fly(driver, autopilot_button, space, 'the Autopilot button, then Space')


def test_large_picture(driver, native, downloads, colourings):
    """Save large picture in the deep mode: the engine's picture at the size
    picked, as the native renderer makes it of the PNG's location."""
    driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': downloads})
    button(driver, 'Save large picture').click()
    wait_until(driver, 'return document.getElementById("large").open', 'the size dialog')
    driver.find_element(By.ID, 'large-render').click()
    saved = wait_download(driver, downloads, '.png', 'the large deep picture')
    size, rgb = decoded_png(saved)
    colouring = fields(address(driver)).get('colouring', colourings[0])
    again = native_rgb(native, ['--location', saved, '--colouring', colouring], *size)
    check(size == (1920, 1440) and rgb == again,
          'Save large picture: %d x %d, the pixels zephyrquill-deep render makes of its '
          'location' % size)
    wait_until(driver, 'return document.getElementById("large-status").textContent'
               '.startsWith("Saved")', 'the dialog says it is saved')
    driver.find_element(By.ID, 'large-cancel').click()


def test_fullscreen(driver):
    """Fullscreen: the picture alone, the keys its own, and a way out."""
    button(driver, 'Fullscreen').click()
    wait_until(driver, 'return document.fullscreenElement === document.getElementById("deep")',
               'the deep mode fullscreen')
    leave = driver.find_element(By.ID, 'deep-leave-fullscreen')
    focused = driver.execute_script('return document.activeElement.id')
    check(leave.is_displayed() and leave.accessible_name == 'Leave fullscreen'
          and focused == 'deep-picture',
          'in fullscreen the keys go to the deep picture and "Leave fullscreen" shows')
    leave.click()
    wait_until(driver, 'return document.fullscreenElement === null', 'fullscreen left')
    check(not leave.is_displayed(), '"Leave fullscreen" leaves it, and goes')


def test_controls(driver, base, native, downloads):
    driver.execute_cdp_cmd('Browser.grantPermissions', {
        'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite'], 'origin': base})
    driver.get(base + '/' + START)
    wait_deep(driver, 'a cheap place')
    colourings = driver.execute_script('return window.zephyrquill.deep.engine.colourings')
    test_pointer(driver)
    test_keys(driver, colourings)
    test_share(driver)
    test_autopilot(driver)
    test_large_picture(driver, native, downloads, colourings)
    test_fullscreen(driver)
