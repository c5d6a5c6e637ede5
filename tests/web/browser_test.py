#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The web page in a real browser (headless chromium through selenium and the
DevTools protocol).

browser_test.py PAGE_DIR HEADLESS_PROGRAM

Serves PAGE_DIR on 127.0.0.1 and drives the page: with ?paused the ticks
come on request, so the canvas can be compared pixel for pixel with the
headless program's surface (window_session.py) after the same sizes
(window_sizes.py), ticks, keys and clicks (window_keys.py), dialogs
(window_dialogs.py), toolbar buttons (window_toolbar.py) and gestures
(window_gestures.py). Then the page with its real timer (Pause, a hidden
tab, reduced motion, the end: running_page.py), crisp at pixel ratios 2 and
3 and the pictures and videos it saves (page_pictures.py), on a phone,
shared links, offline (offline_page.py, offline_parts.py), and the page
where it cannot run (page_refusals.py).
"""
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import (SEED, check, page_test_arguments, serve_page_for_tests, start_browser,
                     status_text, wait_page_ready, wait_until)
from offline_page import test_offline
from offline_parts import test_parts_kept
from page_driving import focus_canvas
from page_pictures import test_crisp, test_keep
from page_refusals import test_bad_input, test_without_webassembly
from phone_layout import test_phone
from running_page import test_reduced_motion, test_running_page
from shared_links import test_refused_links, test_replay_progress, test_share
from window_dialogs import test_box, test_help
from window_gestures import test_gestures
from window_keys import test_ticks_and_keys
from window_session import Session
from window_sizes import test_fitted, test_sizes
from window_toolbar import test_keyboard_reach, test_toolbar


def test_paused_page(driver, base, program):
    driver.get(base + '/?seed=%d&paused' % SEED)
    wait_page_ready(driver)
    check(driver.title == 'Zephyrquill 2a-3', 'the page has the window title')
    s = Session(driver, program)
    first = test_fitted(driver, s)
    test_ticks_and_keys(driver, s, first)
    test_box(driver, s)
    test_sizes(driver, s)
    test_toolbar(driver, s)
    test_gestures(driver, s)
    test_help(driver, s)
    test_keyboard_reach(driver)

    focus_canvas(driver)
    ActionChains(driver).send_keys('q').perform()
    wait_until(driver, 'return Module.zephyrquillEnded === 0', 'Q ends the program')
    check('has ended' in status_text(driver) and
          not driver.find_element(By.ID, 'window').is_displayed(),
          'Q ends the program and the page says so')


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
