# SPDX-License-Identifier: MIT
"""The classic window on the paused page beside the headless program: the
script of everything done to the page, replayed by the headless program,
whose surface the canvas must equal; and what a tick costs on the page."""
from browser import HEIGHT, WIDTH, canvas_rgb, check, headless_run, stretched


class Session:
    """The paused page and the headless script of everything done to it."""

    def __init__(self, driver, program):
        self.driver = driver
        self.program = program
        self.script = []
        self.size = (WIDTH, HEIGHT)

    def sized(self):
        """A size line for the canvas's size when it changed."""
        size = tuple(canvas_rgb(self.driver)[:2])
        if size != self.size:
            self.script.append('size %d %d' % size)
            self.size = size

    def same_as_headless(self, what):
        width, height, rgb = canvas_rgb(self.driver)
        expected, _ = headless_run(self.program, self.script)
        if (width, height) != (WIDTH, HEIGHT):
            expected = stretched(expected, width, height)
        check(rgb == expected, 'canvas equals the headless surface ' + what)
        return rgb

    def do(self, script_lines, action):
        """Does the action, adds its script lines; the picture before it."""
        before = canvas_rgb(self.driver)[2]
        action()
        self.script += script_lines if isinstance(script_lines, list) else [script_lines]
        return before

    def changes(self, script_lines, action, what):
        before = self.do(script_lines, action)
        after = self.same_as_headless('after ' + what)
        check(after != before, what + ' changes the picture')



def measure_ticks(driver, count):
    """What a tick costs on the page (timer message, frame tick, paint), and
    the same loop without ticks; messages between the steps, as timeouts are
    clamped to 4 ms."""
    costs = driver.execute_async_script("""
        const count = arguments[0];
        const done = arguments[1];
        const channel = new MessageChannel();
        function run(count, ticking) {
            return new Promise(finished => {
                let left = count;
                const start = performance.now();
                channel.port1.onmessage = () => {
                    if (!window.zephyrquill.idle()) { channel.port2.postMessage(0); return; }
                    if (left === 0) { finished((performance.now() - start) / count); return; }
                    left--;
                    if (ticking) window.zephyrquill.tick();
                    channel.port2.postMessage(0);
                };
                channel.port2.postMessage(0);
            });
        }
        run(count, true).then(tick => run(100, false).then(idle => done([tick, idle])));
    """, count)
    print('page tick (timer message, frame tick, paint) over %d ticks: %.3f ms; '
          'the loop alone %.3f ms' % (count, costs[0], costs[1]), flush=True)
