# SPDX-License-Identifier: MIT
"""The page offline after one visit, its workers too, and a new version of
the site taking the old one's place."""
import os

from browser import SEED, check, wait_page_ready, wait_until
from offline_parts import first_visit
from page_driving import button, wait_presents
from page_server import PageServer


def test_offline(page_dir, profile, folder):
    """After one visit the page opens with no server at all; a new version
    of the site replaces the old one."""
    server, driver = first_visit(page_dir, profile, folder)
    port = server.port
    try:
        wait_until(driver, 'return navigator.serviceWorker.controller !== null',
                   'the service worker in charge', 30)
        # The workers' engine is kept once it has been used.
        # The page runs on its own timer here, so by the time a busy machine
        # looks, the count may be past 1.
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures >= 1',
                   'the sharp picture', 60)
        wait_until(driver, """return caches.keys().then(k => caches.open(k[0])).then(c =>
                   c.match('zephyrquill-bands.wasm')).then(r => !!r)""", 'the engine kept', 30)
        server.stop()
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        wait_presents(driver, 2, 'ticks offline')
        check(True, 'with no server the page opens from what its service worker keeps, and runs')
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures >= 1',
                   'the sharp picture offline', 60)
        check(True, 'offline the workers start too, once used (Sharp)')

        # A new version: another stylesheet and the worker that names it.
        with open(os.path.join(folder, 'zephyrquill.css'), 'a') as f:
            f.write('\n#toolbar { --zq-test-version: 2; }\n')
        with open(os.path.join(folder, 'sw.js')) as f:
            worker = f.read()
        start = worker.index("const version = '") + 17
        worker = worker[:start] + 'new-' + worker[start:]
        with open(os.path.join(folder, 'sw.js'), 'w') as f:
            f.write(worker)
        server = PageServer(folder, port)
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        # On two cores this takes about a minute (three seconds on eleven).
        wait_until(driver, """return caches.keys().then(k => k.length === 1 &&
                   k[0].startsWith('zephyrquill-new-'))""", 'the new version kept', 180)
        driver.get(server.base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        version = driver.execute_script(
            'return getComputedStyle(document.getElementById("toolbar"))'
            '.getPropertyValue("--zq-test-version").trim()')
        check(version == '2', 'a new version of the site takes the place of the old one')
        server.stop()
    finally:
        driver.quit()
