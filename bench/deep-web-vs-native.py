#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's deep engine (WebAssembly in Web Workers, headless chromium)
against the native renderer, side by side: a location of
bench/deep-locations.txt (Flake by default) at its size, the page with
WORKERS workers (navigator.hardwareConcurrency set so through the DevTools
protocol) and `zephyrquill-deep render --threads WORKERS`, in turn
(A B A B) REPEATS times. Prints each time, the medians and the ratio.

Native: the whole process (start, orbit and tables, pixels, a PPM written).
Page: engine.render() of the view just after a cheap picture of another
view at the same size (whose bands reach every worker), so every round
prepares the orbit and tables anew in each worker, as the native process
does once; the engine is loaded and warmed by one render first.

    flock /work/bench.lock taskset -c 11-14 bench/deep-web-vs-native.py \\
        [--page build-web] [--native build/zephyrquill-deep] [--location flake] \\
        [--workers 4] [--repeats 5] [--size WxH]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, 'tests', 'web'))
from browser import start_browser  # noqa: E402
from page_server import PageServer  # noqa: E402

TIMED = """
const [view, other, width, height] = arguments;
const done = arguments[arguments.length - 1];
const engine = window.deepEngine;
engine.render(other, width, height).then(() => {
    const start = performance.now();
    return engine.render(view, width, height).then(() => performance.now() - start);
}).then((ms) => done(ms), (error) => done(String(error)));
"""
LOAD = """
const done = arguments[arguments.length - 1];
import('./page/deep_engine.js').then((module) => module.loadDeepEngine())
    .then((engine) => { window.deepEngine = engine; done(engine.workers); },
          (error) => done(String(error)));
"""


def location(name):
    blocks = {}
    current = None
    with open(os.path.join(root, 'bench', 'deep-locations.txt')) as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            key, _, value = line.strip().partition(' ')
            if key == 'name':
                current = blocks.setdefault(value, {})
            elif current is not None:
                current[key] = value
    return blocks[name]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', default=os.path.join(root, 'build-web'))
    parser.add_argument('--native', default=os.path.join(root, 'build', 'zephyrquill-deep'))
    parser.add_argument('--location', default='flake')
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--repeats', type=int, default=5)
    parser.add_argument('--size', help='WxH instead of the location\'s own size')
    options = parser.parse_args()
    place = location(options.location)
    if options.size:
        place['size'] = options.size
    width, height = (int(n) for n in place['size'].split('x'))
    view = {'re': place['re'], 'im': place['im'], 'zoom': place['zoom'],
            'iterations': int(place['iterations']), 'colouring': 0}
    other = dict(view, zoom='1e3', iterations=100)
    server = PageServer(options.page)
    folder = tempfile.mkdtemp(prefix='zq-deep-web-bench-')
    driver = start_browser(os.path.join(folder, 'profile'))
    native_times, page_times = [], []
    try:
        driver.set_script_timeout(600)
        driver.execute_cdp_cmd('Emulation.setHardwareConcurrencyOverride',
                               {'hardwareConcurrency': options.workers})
        driver.get(server.base + '/index.html?paused')
        workers = driver.execute_async_script(LOAD)
        if workers != options.workers:
            raise SystemExit('the engine did not load with %d workers: %s'
                             % (options.workers, workers))
        driver.execute_async_script(TIMED, view, other, width, height)  # warm up
        command = [options.native, 'render', '--re', view['re'], '--im', view['im'],
                   '--zoom', view['zoom'], '--iterations', str(view['iterations']),
                   '--size', place['size'], '--threads', str(options.workers),
                   '--out', os.path.join(folder, 'native.ppm')]
        for _ in range(options.repeats):
            start = time.monotonic()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            native_times.append(time.monotonic() - start)
            ms = driver.execute_async_script(TIMED, view, other, width, height)
            if not isinstance(ms, (int, float)):
                raise SystemExit('the page failed: %s' % ms)
            page_times.append(ms / 1000.0)
            print('native %.3f s   page %.3f s' % (native_times[-1], page_times[-1]), flush=True)
    finally:
        driver.quit()
        server.stop()
        subprocess.run(['rm', '-rf', folder])
    native = statistics.median(native_times)
    page = statistics.median(page_times)
    print('%s %s, %d threads / workers: native median %.3f s, page median %.3f s, '
          'page / native %.2f' % (options.location, place['size'], options.workers, native, page,
                                  page / native))


if __name__ == '__main__':
    main()
