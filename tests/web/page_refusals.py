# SPDX-License-Identifier: MIT
"""The page where it cannot run: a bad seed, a page opened from file://, a
browser without WebAssembly."""
import os

from browser import check, start_browser, status_text, wait_until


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
