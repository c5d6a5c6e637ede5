#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's deep engine (page/deep_engine.js, WebAssembly in Web Workers)
against the native renderer, in headless chromium.

deep_engine_test.py PAGE_DIR DEEP_PROGRAM

The engine's pictures of test locations (one beyond 1e300, past the
double's range) pixel for pixel against `DEEP_PROGRAM render --out`, with
both colourings; a view that is not valid rejects with the engine's message;
a render replaced by a newer one rejects as AbortError and the newer one
completes; the exact moves and texts answer as the native functions do;
without its files the engine says so instead of waiting.
"""
import base64
import os
import shutil
import struct
import sys
import tempfile

from browser import check, page_test_arguments, serve_page_for_tests, start_browser
from page_server import PageServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)

FLAKE_RE = ('-1.999966194450370304184346885063505796755312415407248515117619229448015842423426'
            '84381376129778868913812287046406560949864353810575744772166485672496092803920095332')
FLAKE_IM = ('3.00138243679093832407249730399757924987346831190773335270174257280120474975614823'
            '581185647299288414075519224186504978181625478529e-34')
# (name, view, size): Flake (tests/deep/locations.txt) and c = i at 1e320,
# whose deltas need the extended exponent, with a limit its pixels' counts
# (about 850) come near.
LOCATIONS = [
    ('flake', {'re': FLAKE_RE, 'im': FLAKE_IM, 'zoom': '2.5620330788506154104770818136626e157',
               'iterations': 60000}, (48, 36)),
    ('misiurewicz-i-1e320', {'re': '0', 'im': '1', 'zoom': '1e320', 'iterations': 1000}, (40, 30)),
]

# The engine, loaded once; its calls return what the test reads.
LOAD = """
const done = arguments[arguments.length - 1];
import('./page/deep_engine.js').then((module) => module.loadDeepEngine())
    .then((engine) => { window.deepEngine = engine; done([engine.colourings, engine.workers]); },
          (error) => done(['failed', String(error)]));
"""
RENDER = """
const [view, width, height] = arguments;
const done = arguments[arguments.length - 1];
window.deepEngine.render(view, width, height).then((picture) => {
    const rgba = picture.rgba;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
        text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    done([picture.width, picture.height, btoa(text),
          [picture.iterationsReached, picture.escaped, picture.nearLimit]]);
}, (error) => done(['failed', error.name, error.message]));
"""
# Two renders, the first replaced by the second at once.
REPLACED = """
const [first, second] = arguments;
const done = arguments[arguments.length - 1];
const engine = window.deepEngine;
const a = engine.render(first, 64, 48).then(() => 'completed', (error) => error.name);
const b = engine.render(second, 16, 12).then((p) => p.rgba.length, (error) => error.message);
Promise.all([a, b]).then(done);
"""
CALL = """
const [name, args] = [arguments[0], arguments[1]];
const done = arguments[arguments.length - 1];
window.deepEngine[name](...args).then((value) => done(['ok', value]),
                                      (error) => done(['failed', error.message]));
"""


def native_picture(program, view, size, colouring):
    """The native picture's RGB bytes, and its highest count, escaped pixels
    and pixels escaped in the second half of the limit."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, 'deep.ppm')
        counts_file = os.path.join(folder, 'deep.counts')
        run = launch.run([program, 'render', '--re', view['re'], '--im', view['im'],
                          '--zoom', view['zoom'], '--iterations', view['iterations'],
                          '--size', '%dx%d' % size, '--colouring', colouring, '--out', out,
                          '--counts', counts_file])
        if run.returncode != 0:
            raise RuntimeError('the native renderer failed: ' + run.stderr)
        width, height, rgb = pictures.read_ppm_file(out)
        with open(counts_file, 'rb') as f:
            counts = struct.unpack('<%dI' % (width * height), f.read())
    assert (width, height) == size
    half = view['iterations'] // 2
    return rgb, [max(counts), sum(1 for c in counts if c), sum(1 for c in counts if c > half)]


def test_pictures(driver, program, colourings):
    for name, view, size in LOCATIONS:
        for index, colouring in enumerate(colourings):
            seen = driver.execute_async_script(RENDER, dict(view, colouring=index), *size)
            refused = seen[1:] if seen[0] == 'failed' else 'fine'
            check(seen[0] != 'failed', '%s renders in the page (%s)' % (name, refused))
            rgb = base64.b64decode(seen[2])
            expected, tally = native_picture(program, view, size, colouring)
            differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != expected[i:i + 3])
            check(rgb == expected, '%s %dx%d %s: the page\'s picture is the native one '
                  '(%d pixels differ)' % (name, size[0], size[1], colouring, differing))
            check(seen[3] == tally, '%s: the highest count, the escaped pixels and those in the '
                  'second half of the limit are the native counts\' %s (%s)'
                  % (name, tally, seen[3]))


def test_refusals(driver):
    good = LOCATIONS[0][1]
    for view, problem in [(dict(good, zoom='1e'), 'the zoom is not a decimal: 1e'),
                          (dict(good, re='abc'), 'the real part is not a decimal: abc'),
                          (dict(good, zoom='0'), 'the zoom is not above 0: 0'),
                          (dict(good, iterations=0), 'the iteration limit is not 1 .. 100000000')]:
        seen = driver.execute_async_script(RENDER, view, 16, 12)
        check(seen == ['failed', 'Error', problem], 'a bad view rejects: %s (%s)' % (problem, seen))
    seen = driver.execute_async_script(REPLACED, good, LOCATIONS[1][1])
    check(seen == ['AbortError', 16 * 12 * 4],
          'a render replaced by a newer one rejects as AbortError, the newer completes (%s)' % seen)


def test_calls(driver):
    view = dict(LOCATIONS[1][1], colouring=0)
    seen = driver.execute_async_script(CALL, 'zoomShort', ['2.5620330788506154104770818136626e157'])
    check(seen == ['ok', '2.56e157'], 'the zoom as the status line shows it (%s)' % seen)
    seen = driver.execute_async_script(CALL, 'locationText', [view])
    check(seen == ['ok', 'real = "0"\nimag = "1"\nzoom = "1e320"\niterations = 1000\n'],
          'the location text (%s)' % seen)
    seen = driver.execute_async_script(CALL, 'check', ['Re: 1.5\nIm: 0\nZoom: 2\nIterations: 9\n'])
    check(seen[0] == 'ok' and 'view' in seen[1], 'a .kfr text reads as a view (%s)' % seen)
    seen = driver.execute_async_script(CALL, 'check', ['real = "x"\n'])
    check(seen[0] == 'ok' and 'problem' in seen[1], 'a bad location text names its problem (%s)'
          % seen)
    seen = driver.execute_async_script(CALL, 'panned', [view, 30, 0, 0])
    check(seen[0] == 'ok' and seen[1]['zoom'] == '1e320', 'a pan keeps the zoom (%s)' % seen)
    for quarters, zoom in [(4, '2e320'), (0.5, '1.0905077326652577e320')]:
        seen = driver.execute_async_script(CALL, 'zoomed', [view, 30, 0, 0, quarters])
        check(seen[0] == 'ok' and seen[1]['zoom'] == zoom,
              'zoomed by %s quarters: %s (%s)' % (quarters, zoom, seen))
    seen = driver.execute_async_script(CALL, 'panned', [view, 0, 1, 1])
    check(seen[0] == 'failed', 'a move on a picture 0 pixels tall is refused (%s)' % seen)


def test_missing_files(driver, page_dir, folder):
    """Without its .wasm (offline before it was ever kept, say) the engine
    says so at once instead of waiting for ever."""
    site = os.path.join(folder, 'no-wasm')
    os.makedirs(os.path.join(site, 'page'))
    for name in ['page/deep_engine.js', 'page/deep_worker.js', 'zephyrquill-deep-engine.js']:
        shutil.copy(os.path.join(page_dir, name), os.path.join(site, name))
    with open(os.path.join(site, 'index.html'), 'w') as f:
        f.write('<!DOCTYPE html><title>deep</title>\n')
    server = PageServer(site)
    try:
        driver.get(server.base + '/index.html')
        seen = driver.execute_async_script(LOAD)
        check(seen[0] == 'failed' and seen[1].startswith('Error: The deep engine could not be '
                                                         'loaded: '),
              'without its files the engine rejects with a message for the user (%s)' % seen)
    finally:
        server.stop()


def main():
    arguments = page_test_arguments('deep_engine_test.py', 'DEEP_PROGRAM')
    if isinstance(arguments, int):
        return arguments
    page_dir, program = arguments

    def tests(server, folder):
        driver = start_browser(os.path.join(folder, 'profile'))
        try:
            driver.set_script_timeout(240)
            driver.get(server.base + '/index.html?paused')
            loaded = driver.execute_async_script(LOAD)
            check(loaded[0] != 'failed', 'the deep engine loads (%s)' % loaded)
            test_pictures(driver, program, loaded[0])
            test_refusals(driver)
            test_calls(driver)
            test_missing_files(driver, page_dir, folder)
        finally:
            driver.quit()
    return serve_page_for_tests(page_dir, 'zq-deep-engine-', tests)


if __name__ == '__main__':
    sys.exit(main())
