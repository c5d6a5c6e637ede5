#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""How soon the page's deep picture follows a finger: on the phone preset
(Chrome's device emulation of a 412 x 823 phone at pixel ratio 1.75 with
touch, and the CPU slowed four times, as Lighthouse's mobile preset), drags
and pinches are sent through the DevTools protocol, and the page's
performance timeline measures each touch move from its event's time stamp to
the end of the frame that shows it moved (the rendering step after the
move's handlers: a requestAnimationFrame callback, then a task queued from
it), with its parts: queued (the time stamp to the dispatch: the browser
holds touch moves for the next frame) and the handlers (the page's own
work), and dispatch-to-frame, the page's share (its handlers and the
frame's rendering). Each gesture is sent twice: with the picture settled, and while the
engine renders the view the last gesture settled on (its bands arriving on
the page's thread). Prints each case's count, median, 95th percentile and
maximum; the target is one display frame, 16 ms. Not part of the test suite;
pin it and hold the lock:

  flock /work/bench.lock taskset -c 11-14 /usr/bin/python3 bench/deep-page-gesture.py build-web \\
      [--moves 30] [--throttle 4]

The page's folder must hold the deep engine (page/deep_engine.js).
"""
import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from browser import start_browser, wait_until  # noqa: E402
from page_driving import touch  # noqa: E402
from page_server import PageServer  # noqa: E402

PLACE = ('#deep&re=-1.768610493014677074503175653270226520239677907588665494140986'
         '&im=-0.001266173813899745969120085322062616103585879366681520218470&zoom=4.5e40'
         '&it=4000')
PHONE = {'width': 412, 'height': 823, 'deviceScaleFactor': 1.75, 'mobile': True}

# Each touch move on the picture: from its time stamp to the end of the
# frame after it, as a measure on the performance timeline.
MEASURE = """
let dispatched = 0;
window.addEventListener('pointermove', () => {
    dispatched = performance.now();
}, {capture: true, passive: true});
window.addEventListener('pointermove', (event) => {
    if (!event.target.closest || !event.target.closest('#deep')) {
        return;
    }
    const start = event.timeStamp;
    const queued = dispatched;
    const handled = performance.now();
    performance.measure('queued', {start, end: queued});
    performance.measure('handlers', {start: queued, end: handled});
    requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => performance.measure('input-to-frame',
                                                            {start, end: performance.now()});
        channel.port2.postMessage(0);
    });
}, {passive: true});
"""
IDLE = """const z = window.zephyrquill;
    return !!(z && z.deep && z.deep.view && z.deep.view() && z.deep.idle());"""
TAKE = """const list = {};
for (const name of ['input-to-frame', 'queued', 'handlers']) {
    list[name] = performance.getEntriesByName(name).map((e) => e.duration);
    performance.clearMeasures(name);
}
return list;"""


def centre(driver):
    return driver.execute_script("""
        const r = document.getElementById('deep-picture').getBoundingClientRect();
        return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];""")


def drag(driver, moves):
    x, y = centre(driver)
    touch(driver, 'touchStart', [(x, y)])
    for i in range(1, moves + 1):
        touch(driver, 'touchMove', [(x + 3 * i, y + 2 * i)])
    touch(driver, 'touchEnd', [])


def pinch(driver, moves):
    x, y = centre(driver)
    for i in range(moves + 1):
        half = 30 + 2 * i
        touch(driver, 'touchStart' if i == 0 else 'touchMove', [(x - half, y), (x + half, y)])
    touch(driver, 'touchEnd', [])


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument('page_dir')
    options.add_argument('--moves', type=int, default=30, help='touch moves a gesture')
    options.add_argument('--throttle', type=float, default=4, help='CPU slowdown')
    args = options.parse_args()
    if not os.path.isfile(os.path.join(args.page_dir, 'page', 'deep_engine.js')):
        sys.exit('deep-page-gesture: no deep engine in %s (page/deep_engine.js)' % args.page_dir)
    server = PageServer(args.page_dir)
    profile = tempfile.mkdtemp(prefix='zq-gesture-')
    driver = start_browser(profile)
    results = {}
    try:
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', PHONE)
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                               {'enabled': True, 'maxTouchPoints': 5})
        driver.get(server.base + '/' + PLACE)
        wait_until(driver, IDLE, 'the deep picture', 300)
        driver.execute_script(MEASURE)
        driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': args.throttle})
        for name, gesture in [('drag', drag), ('pinch', pinch)]:
            for settled in (True, False):
                if settled:
                    wait_until(driver, IDLE, 'the picture settled', 300)
                else:
                    # A gesture settles the view: its render starts; the
                    # next gesture comes while the engine renders.
                    drag(driver, 2)
                driver.execute_script(TAKE)
                gesture(driver, args.moves)
                busy = not driver.execute_script(IDLE)
                wait_until(driver, 'return performance.getEntriesByName("input-to-frame")'
                           '.length >= arguments[0]', 'the frames measured', 60, args.moves)
                case = '%s, %s' % (name, 'picture settled' if settled else
                                   'engine rendering' + ('' if busy else ' (ended during it)'))
                results[case] = driver.execute_script(TAKE)
    finally:
        driver.quit()
        server.stop()
    print('touch moves on the phone preset (CPU slowed %gx), ms: median / 95th percentile / '
          'maximum' % args.throttle)
    for case, lists in results.items():
        # The page's share: from the dispatch to the frame's end.
        lists['dispatch-to-frame'] = [a - b for a, b in zip(lists['input-to-frame'],
                                                            lists['queued'])]
        parts = []
        for name in ['input-to-frame', 'queued', 'handlers', 'dispatch-to-frame']:
            times = sorted(lists[name])
            p95 = times[min(len(times) - 1, int(0.95 * len(times)))]
            parts.append('%s %.1f / %.1f / %.1f' % (name, statistics.median(times), p95, times[-1]))
        print('  %-38s %3d moves: %s' % (case, len(lists['input-to-frame']), ', '.join(parts)))


if __name__ == '__main__':
    main()
