# SPDX-License-Identifier: MIT
"""The parts the page loads only when they are used (the large pictures'
workers and engine, the deep mode, its engine and workers: the service
worker's later files) kept on the first visit before they were ever used;
and a part that is not there offline (its cache gone) said so on the page at
once: Sharp, Save large picture, Deep; online again they work."""
import os
import re

from browser import SEED, check, start_browser, status_text, wait_page_ready, wait_until
from page_driving import button
from page_server import PageServer, site_copy


def later_files(page_dir):
    with open(os.path.join(page_dir, 'sw.js')) as f:
        listed = re.search(r'const laterFiles = \[(.*)\];', f.read()).group(1)
    return re.findall(r"'([^']+)'", listed)


KEPT = """return caches.keys().then((names) => names.length === 1 && caches.open(names[0]))
    .then((cache) => cache && Promise.all(arguments[0].map((file) => cache.match(file))))
    .then((hits) => !!hits && hits.every((hit) => !!hit))"""


def set_offline(driver, offline):
    driver.execute_cdp_cmd('Network.enable', {})
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
        'offline': offline, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})


def first_visit(page_dir, profile, folder):
    """The site as a release holds it, copied into folder and served, and
    a browser of a new profile that has opened it: (server, driver)."""
    site_copy(page_dir, folder)
    server = PageServer(folder)
    driver = start_browser(profile)
    driver.get(server.base + '/?seed=%d' % SEED)
    wait_page_ready(driver)
    return server, driver


def test_parts_kept(page_dir, profile, folder):
    later = later_files(page_dir)
    server, driver = first_visit(page_dir, profile, folder)
    port = server.port
    try:
        wait_until(driver, KEPT, 'the later files kept', 120, later)
        used = driver.execute_script(
            'return performance.getEntriesByType("resource").map((e) => e.name)')
        check(len(later) >= 3 and not [name for name in used if any(
                  name.endswith('/' + file) for file in later)],
              'after one visit the parts loaded when used are kept before their first use: '
              + ', '.join(later))

        # Their cache gone, offline: the page says so at once, and does not wait.
        driver.execute_script("""return caches.keys().then((names) => caches.open(names[0]))
            .then((cache) => Promise.all(arguments[0].map((file) => cache.delete(file))))""",
                              later)
        server.stop()
        set_offline(driver, True)
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("status").textContent'
                   '.includes("not available offline")', 'Sharp says it cannot be made')
        check(button(driver, 'Sharp').get_attribute('aria-pressed') == 'false',
              'offline without its workers\' engine, Sharp says so: ' + status_text(driver))
        button(driver, 'Save large picture').click()
        driver.execute_script('document.getElementById("large-render").click()')
        wait_until(driver, 'return document.getElementById("large-status").textContent'
                   '.includes("not available offline")', 'Save large picture says so')
        check(True, 'so does Save large picture: ' + driver.execute_script(
            'return document.getElementById("large-status").textContent'))
        driver.execute_script('document.getElementById("large").close()')
        button(driver, 'Deep').click()
        wait_until(driver, 'return document.getElementById("status").textContent'
                   '.includes("not available offline")', 'Deep says it cannot show')
        check(driver.execute_script('return !document.documentElement.dataset.mode'),
              'so does Deep, and the classic window stays: ' + status_text(driver))

        # Back online, the next try starts new workers, and works.
        set_offline(driver, False)
        server = PageServer(folder, port)
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures >= 1',
                   'the sharp picture once online', 60)
        button(driver, 'Deep').click()
        wait_until(driver, 'const box = document.getElementById("deep"); return !!box && '
                   '!box.hidden', 'the deep mode once online', 60)
        check(status_text(driver) == '',
              'online again, Sharp and Deep work and their messages are gone')

        # The deep mode's own code kept, its engine gone: opened offline at
        # a deep address, the deep mode says its engine is missing.
        engine = [file for file in later if re.search(r'deep[_-](engine|worker)', file)]
        # Kept anew as the deep mode used them (none is still being put away).
        wait_until(driver, KEPT, 'the deep engine kept again', 60, engine)
        driver.execute_script("""return caches.keys().then((names) => caches.open(names[0]))
            .then((cache) => Promise.all(arguments[0].map((file) => cache.delete(file))))""",
                              engine)
        server.stop()
        set_offline(driver, True)
        driver.get(server.base + '/?seed=%d#deep' % SEED)
        # (A page opened under the browser's offline emulation may still see
        # navigator.onLine true at first: then the engine "could not be loaded".)
        wait_until(driver, 'const line = document.getElementById("deep-status"); return !!line '
                   '&& /The deep engine (is not available offline|could not be loaded)/'
                   '.test(line.textContent)', 'the deep mode says its engine is missing', 60)
        check(len(engine) >= 3, 'offline without its engine (%s) the deep mode says so: %s' % (
            ', '.join(engine), driver.execute_script(
                'return document.getElementById("deep-status").textContent')))
    finally:
        driver.quit()
        server.stop()
