#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page audited as a visitor's browser sees it: Lighthouse on its desktop
and its phone presets (accessibility, best practices, SEO, and the checks
that make it installable; its performance score is printed, not checked: it
is a measure of time) and axe-core (every rule, best practices included, on
a desktop's screen and a phone's, in both modes) in headless chromium, and the weight of
what the page loads before its first picture, gzipped.

page_audit_test.py PAGE_DIR AUDIT_TOOLS_DIR

AUDIT_TOOLS_DIR is the folder the install step put the pinned Lighthouse and
axe-core into (tests/web/audit, with node_modules/). Prints the scores, the
weight and the time to the first picture.
"""
import gzip
import json
import os
import sys

from selenium.webdriver.common.by import By

from browser import (SEED, check, chromium_flags, chromium_path,
                     page_test_arguments, serve_page_for_tests, start_browser,
                     wait_page_ready, wait_until)

import launch  # noqa: E402  (tests/launch.py, on the path browser.py sets)
from offline_parts import KEPT, later_files  # noqa: E402

MINIMUM_SCORE = 0.95
WEIGHT_LIMIT = 100 * 1024


def lighthouse(tools, url, profile, report, preset):
    cli = os.path.join(tools, 'node_modules', 'lighthouse', 'cli', 'index.js')
    # chrome-launcher starts Debian's chromium (CHROME_PATH), never a browser
    # of its own.
    flags = [f for f in chromium_flags(profile) if not f.startswith('--user-data-dir')]
    env = dict(os.environ, CHROME_PATH=chromium_path())
    # Without a preset Lighthouse audits as a phone.
    preset_flags = [] if preset == 'phone' else ['--preset=' + preset]
    run = launch.run(
        ['node', cli, url, '--quiet', '--output=json', '--output-path=' + report,
         '--only-categories=performance,accessibility,best-practices,seo,pwa'] + preset_flags +
        ['--chrome-flags=' + ' '.join(flags)],
        env=env, timeout=240)
    if run.returncode != 0:
        raise RuntimeError('lighthouse failed: ' + run.stderr[-2000:])
    with open(report) as f:
        return json.load(f)


def test_lighthouse(tools, base, profile, folder, preset):
    # Performance is measured in time, so a busy machine lowers it (63 on two
    # loaded cores, 96 on eleven): it is printed, never a pass or fail; speed
    # belongs to the benchmarks. The other categories do not vary.
    result = lighthouse(tools, base + '/?seed=%d' % SEED, profile,
                        os.path.join(folder, 'lh-%s.json' % preset), preset)
    categories = result['categories']
    scores = {name: categories[name]['score'] for name in categories}
    print('Lighthouse %s, %s preset: %s' % (result['lighthouseVersion'], preset, ', '.join(
        '%s %s' % (name, 'n/a' if score is None else round(score * 100))
        for name, score in scores.items())), flush=True)
    for name in ['accessibility', 'best-practices', 'seo']:
        failed = [audit for audit, value in result['audits'].items()
                  if value.get('score') is not None and value['score'] < 1 and
                  any(ref['id'] == audit and ref.get('weight', 0) > 0
                      for ref in categories[name]['auditRefs'])]
        check(scores[name] is not None and scores[name] >= MINIMUM_SCORE,
              'Lighthouse (%s) %s %d (at least %d); short of full marks: %s'
              % (preset, name, round((scores[name] or 0) * 100), MINIMUM_SCORE * 100,
                 ', '.join(failed) or 'none'))
    audits = result['audits']
    installable = audits['installable-manifest']
    check(installable['score'] == 1,
          'Lighthouse finds the page installable: ' + json.dumps(
              installable.get('details', {}).get('items', []))[:400])
    for audit in ['service-worker', 'maskable-icon', 'themed-omnibox', 'splash-screen',
                  'viewport', 'document-title', 'meta-description']:
        if audit in audits:
            check(audits[audit]['score'] == 1, 'Lighthouse passes %s' % audit)
    first = audits.get('first-contentful-paint', {}).get('numericValue')
    weight = audits.get('total-byte-weight', {}).get('numericValue')
    if first is not None and weight is not None:
        print('Lighthouse: first contentful paint %.0f ms, total byte weight %d bytes'
              % (first, weight), flush=True)


# The screens axe-core sees the page on: a desktop's, and a phone's (the
# compact layout, its toolbar's names shown).
SCREENS = [('a desktop', None),
           ('a phone', {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})]


# The deep mode shown, its picture rendered (or its engine's failure said).
DEEP_SETTLED = """const deep = window.zephyrquill.deep;
    return !!deep && (!!deep.failed || (!!deep.view() && deep.idle()));"""


def test_axe(tools, driver, base):
    with open(os.path.join(tools, 'node_modules', 'axe-core', 'axe.min.js')) as f:
        axe = f.read()
    for screen, metrics in SCREENS:
        if metrics:
            driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
        driver.get(base + '/?seed=%d' % SEED)
        wait_page_ready(driver)
        for state, prepare in [
                ('the page', ''),
                ('the help open', 'document.getElementById("help").showModal()'),
                ('the deep mode', 'document.getElementById("help").close(); '
                 'document.querySelector(\'#toolbar button[title="Deep"]\').click()'),
                ('the deep mode\'s help open', 'document.getElementById("help").showModal()'),
                ('the deep mode fullscreen', deep_fullscreen)]:
            if callable(prepare):
                prepare(driver)
            elif prepare:
                driver.execute_script(prepare)
            if state == 'the deep mode':
                wait_until(driver, DEEP_SETTLED, 'the deep mode', 120)
            driver.execute_script(axe)
            result = driver.execute_async_script("""
                const done = arguments[0];
                axe.run(document, {resultTypes: ['violations']})
                    .then(r => done(r.violations.map(v => [v.id, v.impact, v.help,
                        v.nodes.map(n => n.target.join(' ')).slice(0, 3)])))
                    .catch(e => done([['error', String(e)]]));""")
            check(result == [], 'axe-core finds no violations (best practices included) on %s '
                  'with %s: %s' % (screen, state, json.dumps(result)))
        driver.execute_script('if (document.fullscreenElement) document.exitFullscreen()')


def deep_fullscreen(driver):
    """Fullscreen asks for a user's click: the browser's own, on the button."""
    driver.execute_script('document.getElementById("help").close()')
    if driver.execute_script('return !!window.zephyrquill.deep.failed'):
        return
    driver.find_element(By.CSS_SELECTOR, '#toolbar button[title="Fullscreen"]').click()
    wait_until(driver, 'return document.fullscreenElement === document.getElementById("deep")',
               'the deep mode fullscreen')


def gzipped(folder, paths):
    total = 0
    for path in paths:
        local = os.path.join(folder, path.lstrip('/') or 'index.html')
        if path.endswith('/'):
            local = os.path.join(folder, path.lstrip('/'), 'index.html')
        with open(local, 'rb') as f:
            total += len(gzip.compress(f.read(), 9, mtime=0))
    return total


def test_weight(driver, server, folder):
    """What the page loads on a first visit before its first picture,
    gzipped (the page, its modules, the program, what the browser fetches
    for it), and the time to that picture; then what comes after it: the
    service worker and what it keeps, the parts loaded only when used (the
    workers' engines, the deep engine) among them, none of them before."""
    server.requests.clear()
    server.log.clear()
    driver.get(server.base + '/?seed=%d' % SEED)
    wait_page_ready(driver)
    wait_until(driver, """return navigator.serviceWorker.controller !== null ||
        navigator.serviceWorker.ready.then(() => true)""", 'the service worker')
    later = later_files(folder)
    wait_until(driver, KEPT, 'the later files kept', 120, later)
    first, first_at = driver.execute_script("""
        const mark = performance.getEntriesByName('zephyrquill-first-picture')[0];
        return mark ? [mark.startTime, performance.timeOrigin + mark.startTime] : [null, null];""")
    before = sorted({path for at, path in server.log if at * 1000 < first_at})
    after = sorted({path for _, path in server.log} - set(before))
    total = gzipped(folder, before)
    print('first picture %.0f ms after the start of the navigation' % first, flush=True)
    print('after it, gzipped: %d bytes (%s)' % (gzipped(folder, after), ' '.join(after)),
          flush=True)
    check(total < WEIGHT_LIMIT, 'what the page loads before its first picture, gzipped: %d bytes '
          '(%s)' % (total, ' '.join(before)))
    early = [path for path in before if path.lstrip('/') in later]
    check(not early and all('/' + file in after for file in later),
          'the parts loaded only when used come after the first picture (before it: %s)' % early)


def main():
    arguments = page_test_arguments('page_audit_test.py', 'AUDIT_TOOLS_DIR')
    if not isinstance(arguments, tuple):
        return arguments
    page_dir, tools = arguments
    if not os.path.isdir(os.path.join(tools, 'node_modules', 'lighthouse')):
        print('no Lighthouse in %s: run scripts/install-deps.sh --test' % tools, file=sys.stderr)
        return 1
    def tests(server, folder):
        for preset in ['desktop', 'phone']:
            test_lighthouse(tools, server.base, os.path.join(folder, 'lighthouse-' + preset),
                            folder, preset)
        driver = start_browser(os.path.join(folder, 'a'))
        try:
            test_axe(tools, driver, server.base)
        finally:
            driver.quit()
        driver = start_browser(os.path.join(folder, 'b'))
        try:
            test_weight(driver, server, page_dir)
        finally:
            driver.quit()

    return serve_page_for_tests(page_dir, 'zq-audit-', tests)


if __name__ == '__main__':
    sys.exit(main())
