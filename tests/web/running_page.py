# SPDX-License-Identifier: MIT
"""The page on its real timer: the picture moving, the box holding it, the
canvas's name, Fullscreen and its way out, Pause, a hidden tab, closing and
"Start again"; and the page held under reduced motion until Start."""
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import (SEED, canvas_rgb, check, start_browser, status_text, wait_idle,
                     wait_page_ready, wait_until)
from page_driving import button, canvas_point, mouse, pressed, presents, wait_presents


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
