#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""How soon the page's deep picture follows a finger: on the phone preset
(Chrome's device emulation of a 412 x 823 phone at pixel ratio 1.75 with
touch, and the CPU slowed four times, as Lighthouse's mobile preset), drags
and pinches are sent through the DevTools protocol, each gesture twice: with
the picture settled, and while the engine renders the view the last gesture
settled on (its bands arriving on the page's thread). The same gestures go to
a control page that does nothing but move a canvas of the same size on each
touch move (a transform), the least any page takes in this harness.

Two measures of each touch move. Chrome's own, from its trace (its input
latency and frame reports, bench/chrome_trace.py): the harness's share (the
event's time stamp to the browser receiving it), the browser to the page's
dispatch (Chrome holds touch moves for the next frame), the page's handlers,
the handlers to the presentation of the frame that shows the move, and in
how many display frames from the one it was dispatched in that frame came
(1: within the frame, the target). And the page's performance timeline: the
time stamp to the end of the frame after the move's handlers (a
requestAnimationFrame callback, then a task queued from it), and the page's
share of that (the dispatch to that end). Prints each case's count, median,
95th percentile and maximum, and how many pictures (the engine's bands among
them) the page drew from its gestures' start to their end (those it held
while a finger moved the picture are drawn as the finger lifts). Not part of the test suite; pin it and hold the
lock:

  flock /work/bench.lock taskset -c 11-14 /usr/bin/python3 bench/deep-page-gesture.py build-web \\
      [--moves 30] [--throttle 4] [--rounds 1]

The page's folder must hold the deep engine (page/deep_engine.js).
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

from chrome_trace import Tracer, touch_moves

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from browser import start_browser, wait_until  # noqa: E402
from page_driving import touch  # noqa: E402
from page_server import PageServer  # noqa: E402

PLACE = ('#deep&re=-1.768610493014677074503175653270226520239677907588665494140986'
         '&im=-0.001266173813899745969120085322062616103585879366681520218470&zoom=4.5e40'
         '&it=4000')
PHONE = {'width': 412, 'height': 823, 'deviceScaleFactor': 1.75, 'mobile': True}
TRACE_CATEGORIES = ['latencyInfo', 'input', 'benchmark']

# The control page: the deep page's picture (its ids, size and touch-action)
# and nothing else, moved by a transform on every touch move.
CONTROL = """<!doctype html>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
html, body { margin: 0; height: 100%; overflow: hidden; touch-action: none; }
#deep, #deep-picture { position: absolute; inset: 0; overflow: hidden; touch-action: none; }
#deep-canvas { width: 100%; height: 100%; transform-origin: 50% 50%; will-change: transform; }
</style>
<div id="deep"><div id="deep-picture"><canvas id="deep-canvas"></canvas></div></div>
<script>
const canvas = document.getElementById('deep-canvas');
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
const context = canvas.getContext('2d');
for (let i = 0; i < 64; i++) {
    context.fillStyle = 'hsl(' + i * 37 + ', 70%, 50%)';
    context.fillRect((i % 8) * canvas.width / 8, Math.floor(i / 8) * canvas.height / 8,
                     canvas.width / 8, canvas.height / 8);
}
const down = new Map();
const now = new Map();
canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    down.set(event.pointerId, [event.clientX, event.clientY]);
    now.set(event.pointerId, [event.clientX, event.clientY]);
});
canvas.addEventListener('pointermove', (event) => {
    if (!down.has(event.pointerId)) {
        return;
    }
    now.set(event.pointerId, [event.clientX, event.clientY]);
    const a = [...down.values()];
    const b = [...now.values()];
    const mid = (p) => p.length > 1 ? [(p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2] : p[0];
    const span = (p) => p.length > 1 ? Math.hypot(p[0][0] - p[1][0], p[0][1] - p[1][1]) : 1;
    const [m0, m1, s] = [mid(a), mid(b), span(b) / span(a)];
    canvas.style.transform = 'translate(' + (m1[0] - m0[0]) + 'px,' + (m1[1] - m0[1]) + 'px) '
        + 'scale(' + s + ')';
});
for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (event) => {
        down.delete(event.pointerId);
        now.delete(event.pointerId);
    });
}
</script>
"""

# Each touch move on the picture: from its time stamp to the end of the
# frame after it, as a measure on the performance timeline.
MEASURE = """
// Pictures drawn on the canvas (the engine's bands among them), to tell
// whether a gesture met the engine's work.
window.paintsMeasured = 0;
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.paintsMeasured++;
    return put.apply(this, args);
};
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
LOADED = 'return document.readyState === "complete"'
IDLE = """const z = window.zephyrquill;
    return !!(z && z.deep && z.deep.view && z.deep.view() && z.deep.idle());"""
TAKE = """const list = {};
for (const name of ['input-to-frame', 'queued', 'handlers']) {
    list[name] = performance.getEntriesByName(name).map((e) => e.duration);
    performance.clearMeasures(name);
}
return list;"""
FRAMES_MEASURED = 'return performance.getEntriesByName("input-to-frame").length >= arguments[0]'
# Pictures drawn since the last look.
PAINTS = """const count = window.paintsMeasured;
window.paintsMeasured = 0;
return count;"""


def centre(driver):
    return driver.execute_script("""
        const r = document.getElementById('deep-picture').getBoundingClientRect();
        return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];""")


def drag(driver, moves):
    """A drag whose every move moves the picture: the first already past the
    tap's slop (a finger that has moved less may still tap, and the picture
    stays)."""
    x, y = centre(driver)
    touch(driver, 'touchStart', [(x, y)])
    for i in range(1, moves + 1):
        touch(driver, 'touchMove', [(x + 9 + 3 * i, y + 2 * i)])
    touch(driver, 'touchEnd', [])
    return moves


def pinch(driver, moves):
    x, y = centre(driver)
    for i in range(moves + 1):
        half = 30 + 2 * i
        touch(driver, 'touchStart' if i == 0 else 'touchMove', [(x - half, y), (x + half, y)])
    touch(driver, 'touchEnd', [])
    return 2 * moves


def measured(driver, tracer, gesture, moves):
    """The gesture's touch moves: Chrome's trace of them, and the page's own
    measures (one for each finger's move)."""
    driver.execute_script(TAKE)
    tracer.start(TRACE_CATEGORIES)
    driver.execute_script(PAINTS)
    pointer_moves = gesture(driver, moves)
    paints = driver.execute_script(PAINTS)
    wait_until(driver, FRAMES_MEASURED, 'the frames measured', 60, pointer_moves)
    lists = driver.execute_script(TAKE)
    lists['paints'] = [paints]
    # The page's share: from the dispatch to the frame's end.
    lists['dispatch-to-frame'] = [a - b for a, b in zip(lists['input-to-frame'],
                                                        lists['queued'])]
    traced = touch_moves(tracer.stop())
    for name in ['total', 'harness', 'to-page', 'handlers', 'to-present',
                 'received-to-present', 'frames']:
        lists['trace ' + name] = [move[name] for move in traced]
    return lists


def open_page(driver, address, ready, throttle):
    """The page in a tab of its own on the phone preset (a tab that has had
    two fingers on it takes no touches on the next page it shows)."""
    old = driver.current_window_handle
    driver.switch_to.new_window('tab')
    driver.switch_to.window(old)
    driver.close()
    driver.switch_to.window(driver.window_handles[0])
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', PHONE)
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': True, 'maxTouchPoints': 5})
    driver.get(address)
    wait_until(driver, ready, 'the picture', 300)
    driver.execute_script(MEASURE)
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': throttle})


def run_round(driver, tracer, page, control, args, results):
    """One round: the control page's gestures, then the deep page's."""
    def add(case, lists):
        pooled = results.setdefault(case, {})
        for name, values in lists.items():
            pooled.setdefault(name, []).extend(values)
    open_page(driver, control, LOADED, args.throttle)
    for name, gesture in [('drag', drag), ('pinch', pinch)]:
        add('control page, ' + name, measured(driver, tracer, gesture, args.moves))
    open_page(driver, page, IDLE, args.throttle)
    for name, gesture in [('drag', drag), ('pinch', pinch)]:
        for settled in (True, False):
            if settled:
                wait_until(driver, IDLE, 'the picture settled', 300)
            else:
                # A drag settles the view: its render starts; the next
                # gesture comes while the engine renders.
                wait_until(driver, FRAMES_MEASURED, 'the frames measured', 60, drag(driver, 5))
            add('deep, %s, %s' % (name, 'picture settled' if settled else 'engine rendering'),
                measured(driver, tracer, gesture, args.moves))


def summary(values):
    times = sorted(values)
    if not times:
        return '-'
    p95 = times[min(len(times) - 1, int(0.95 * len(times)))]
    return '%.1f / %.1f / %.1f' % (statistics.median(times), p95, times[-1])


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument('page_dir')
    options.add_argument('--moves', type=int, default=30, help='touch moves a gesture')
    options.add_argument('--throttle', type=float, default=4, help='CPU slowdown')
    options.add_argument('--rounds', type=int, default=1, help='rounds, control then deep')
    args = options.parse_args()
    if not os.path.isfile(os.path.join(args.page_dir, 'page', 'deep_engine.js')):
        sys.exit('deep-page-gesture: no deep engine in %s (page/deep_engine.js)' % args.page_dir)
    server = PageServer(args.page_dir)
    control_dir = tempfile.mkdtemp(prefix='zq-gesture-control-')
    with open(os.path.join(control_dir, 'index.html'), 'w') as f:
        f.write(CONTROL)
    control = PageServer(control_dir)
    profile = tempfile.mkdtemp(prefix='zq-gesture-')
    driver = start_browser(profile)
    results = {}
    try:
        tracer = Tracer(driver)
        for _ in range(args.rounds):
            run_round(driver, tracer, server.base + '/' + PLACE, control.base + '/', args,
                      results)
        tracer.close()
    finally:
        driver.quit()
        server.stop()
        control.stop()
        shutil.rmtree(control_dir, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)
    print('touch moves on the phone preset (CPU slowed %gx), ms: median / 95th percentile / '
          'maximum' % args.throttle)
    for case, lists in results.items():
        frames = lists['trace frames']
        within = sum(1 for f in frames if f <= 1)
        print('%s: %d moves traced, %d in the page\'s timeline, %d pictures and bands drawn '
              'from the gestures\' start to their end; shown within the frame they came in: '
              '%d of %d'
              % (case, len(frames), len(lists['input-to-frame']), sum(lists['paints']), within,
                 len(frames)))
        print('  Chrome\'s trace: time stamp to presented %s; harness %s; browser to page %s; '
              'handlers %s; handlers to presented %s; received to presented %s; frames %s'
              % tuple(summary(lists['trace ' + name]) for name in
                      ['total', 'harness', 'to-page', 'handlers', 'to-present',
                       'received-to-present', 'frames']))
        print('  page\'s timeline: time stamp to frame end %s; queued %s; handlers %s; '
              'dispatch to frame end %s'
              % tuple(summary(lists[name]) for name in
                      ['input-to-frame', 'queued', 'handlers', 'dispatch-to-frame']))


if __name__ == '__main__':
    main()
