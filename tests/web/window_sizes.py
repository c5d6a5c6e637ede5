# SPDX-License-Identifier: MIT
"""The classic window's sizes on the paused page: fitted to the page at 4:3,
resized by its handle and by hand, the surface stretched exactly over the
canvas, tiny, huge and empty frames."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import HEIGHT, WIDTH, canvas_rgb, check, wait_idle
from page_driving import set_frame, tick


def test_fitted(driver, s):
    """The window fitted to the page, then set to 320 x 240; its first picture."""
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
    return first


def test_sizes(driver, s):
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
