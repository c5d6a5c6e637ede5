# SPDX-License-Identifier: MIT
"""The page on a phone (the browser's own phone emulation: its screen, pixel
ratio, touch and the safe area of a notched screen): the picture from edge
to edge in portrait and landscape, turned without a reload, the toolbar
beside it with targets a finger can take, nothing to scroll sideways; the
browser's own pinch zoom taken by nothing on the page, while the help
still scrolls under a finger."""
from browser import SEED, check, start_browser, wait_page_ready, wait_until
from page_driving import button, touch

# A phone of 390 x 844 CSS pixels at ratio 3, with a notch: the safe area
# in each orientation.
PHONE = {'portrait': (390, 844, {'top': 47, 'bottom': 34}),
         'landscape': (844, 390, {'left': 47, 'right': 47, 'bottom': 21})}
RATIO = 3

# Where everything is: the picture, the safe area, each button of the
# toolbar that shows, the page's scroll width.
LAYOUT = """
const box = (e) => { const r = e.getBoundingClientRect();
                     return [r.left, r.top, r.right, r.bottom]; };
const c = document.getElementById('canvas');
const body = getComputedStyle(document.body);
const buttons = [...document.querySelectorAll('#toolbar button')]
    .filter((b) => b.offsetParent !== null)
    .map((b) => ({box: box(b), name: b.title,
                  label: b.querySelector('.label').getBoundingClientRect().width > 1}));
return {picture: box(c), pixels: [c.width, c.height], buttons,
        viewport: [innerWidth, innerHeight],
        safe: [body.paddingLeft, body.paddingTop, body.paddingRight, body.paddingBottom]
            .map(parseFloat),
        scrollWidth: document.scrollingElement.scrollWidth};
"""


def set_phone(driver, orientation, loaded=True):
    width, height, insets = PHONE[orientation]
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': RATIO, 'mobile': True})
    driver.execute_cdp_cmd('Emulation.setSafeAreaInsetsOverride', {'insets': insets})
    if not loaded:
        return
    # The picture fitted to the new screen.
    wait_until(driver, """
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return innerWidth === arguments[0] && c.width === Math.round(r.width * devicePixelRatio)
            && c.width > 0;""", 'the picture fitted to the %s screen' % orientation, 20, width)


def inside(inner, outer):
    return (inner[0] >= outer[0] - 0.01 and inner[1] >= outer[1] - 0.01 and
            inner[2] <= outer[2] + 0.01 and inner[3] <= outer[3] + 0.01)


def overlap(a, b):
    return a[0] < b[2] - 0.01 and b[0] < a[2] - 0.01 and a[1] < b[3] - 0.01 and b[1] < a[3] - 0.01


def check_layout(driver, orientation):
    wait_page_ready(driver)
    at = driver.execute_script(LAYOUT)
    width, height = at['viewport']
    left, top, right, bottom = at['safe']
    safe = [left, top, width - right, height - bottom]
    picture = at['picture']
    w, h = at['pixels']
    check(w * 3 == h * 4 and abs(w - (picture[2] - picture[0]) * RATIO) < 0.6,
          'in %s the picture keeps its 4:3 pixels at the screen\'s: %d x %d' % (orientation, w, h))
    # Shown pixel for pixel, a 4:3 picture comes in steps of 4 x 3 CSS
    # pixels at ratio 3: it fills a side to within one step.
    free = [safe[2] - safe[0], safe[3] - safe[1]]
    if orientation == 'portrait':
        shown = picture[2] - picture[0]
        fills = free[0] - shown < 4
    else:
        shown = picture[3] - picture[1]
        fills = free[1] - shown < 3
    check(fills and inside(picture, safe),
          'in %s the picture fills the %s of the safe area: %.2f of %.2f CSS pixels, at %s'
          % (orientation, 'width' if orientation == 'portrait' else 'height', shown,
             free[0] if orientation == 'portrait' else free[1], picture))
    buttons = at['buttons']
    small = [b['name'] for b in buttons
             if b['box'][2] - b['box'][0] < 44 or b['box'][3] - b['box'][1] < 44]
    outside = [b['name'] for b in buttons if not inside(b['box'], safe)]
    covering = [b['name'] for b in buttons if overlap(b['box'], picture)]
    check(len(buttons) >= 20 and not small and not outside and not covering,
          'in %s all %d buttons are on the screen\'s safe area, none over the picture, each '
          'at least 44 x 44 (small: %s; outside: %s; over it: %s)'
          % (orientation, len(buttons), small, outside, covering))
    if orientation == 'portrait':
        unlabelled = [b['name'] for b in buttons if not b['label']]
        check(not unlabelled, 'in portrait every button shows its name (not: %s)' % unlabelled)
    check(at['scrollWidth'] <= width,
          'in %s nothing scrolls sideways (%d of %d)' % (orientation, at['scrollWidth'], width))


def check_deep_layout(driver, orientation):
    """The deep mode's picture: the whole free area beside the toolbar, to
    the edges of the safe area, at any shape, its touches its own."""
    at = driver.execute_script(LAYOUT.replace("getElementById('canvas')",
                                              "getElementById('deep-picture')"))
    width, height = at['viewport']
    left, top, right, bottom = at['safe']
    safe = [left, top, width - right, height - bottom]
    picture = at['picture']
    edges = (0, 2) if orientation == 'portrait' else (1, 3)
    covering = [b['name'] for b in at['buttons'] if overlap(b['box'], picture)]
    check(all(abs(picture[i] - safe[i]) < 0.01 for i in edges) and inside(picture, safe) and
          not covering and at['scrollWidth'] <= width,
          'in %s the deep picture goes from edge to edge of the safe area (%s), the toolbar '
          'beside it (over it: %s), nothing to scroll sideways'
          % (orientation, picture, covering))
    controls = driver.execute_script("""return [...document.querySelectorAll('#deep-bar button')]
        .map((b) => { const r = b.getBoundingClientRect();
                      return [b.textContent, [r.left, r.top, r.right, r.bottom]]; });""")
    small = [name for name, box in controls
             if box[2] - box[0] < 44 or box[3] - box[1] < 44 or not inside(box, safe)]
    check(controls and not small, 'in %s the deep mode\'s own buttons are on the safe area, '
          'each at least 44 x 44 (not: %s)' % (orientation, small))
    action = driver.execute_script(
        'return getComputedStyle(document.getElementById("deep-picture")).touchAction')
    check(action == 'none', 'in %s the deep picture\'s touches are its own' % orientation)


def check_deep_fullscreen(driver, orientation):
    """The deep mode fullscreen: its way out on the safe area, a finger's
    size, and a tap on it leaves."""
    wait_until(driver, 'const z = window.zephyrquill; return !!(z.deep && z.deep.view)',
               'the deep mode loaded', 60)
    button(driver, 'Fullscreen').click()
    wait_until(driver, 'return document.fullscreenElement === document.getElementById("deep")',
               'the deep mode fullscreen')
    width, height, insets = PHONE[orientation]
    safe = [insets.get('left', 0), insets.get('top', 0), width - insets.get('right', 0),
            height - insets.get('bottom', 0)]
    box = driver.execute_script("""
        const r = document.getElementById('deep-leave-fullscreen').getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];""")
    check(box[2] - box[0] >= 44 and box[3] - box[1] >= 44 and inside(box, safe),
          'in %s fullscreen "Leave fullscreen" is on the safe area, at least 44 x 44: %s'
          % (orientation, box))
    centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
    touch(driver, 'touchStart', [centre])
    touch(driver, 'touchEnd', [])
    wait_until(driver, 'return document.fullscreenElement === null', 'a tap leaving fullscreen')
    check(True, 'a tap on "Leave fullscreen" leaves it')


def pinch(driver, centre, spread):
    x, y = centre
    for i in range(20):
        touch(driver, 'touchStart' if i == 0 else 'touchMove',
              [(x - spread - 5 * i, y), (x + spread + 5 * i, y)])
    touch(driver, 'touchEnd', [])


def scale(driver):
    # Two frames on: the zoom is the compositor's.
    driver.execute_async_script(
        'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() =>'
        ' done()));')
    return driver.execute_script('return visualViewport.scale')


def check_gestures(driver):
    """The browser's pinch zoom finds nothing of the page to act on, outside
    the picture too (the picture's gestures are the program's); the help
    scrolls under a finger."""
    places = driver.execute_script("""
        const p = document.getElementById('canvas').getBoundingClientRect();
        const t = document.getElementById('toolbar').getBoundingClientRect();
        return [[p.left + p.width / 2, (p.bottom + t.top) / 2], [t.left + t.width / 2,
                 t.top + 30]];""")
    for place, what in zip(places, ['below the picture', 'on the toolbar']):
        pinch(driver, place, 30)
        check(scale(driver) == 1, 'a pinch %s does not zoom the page' % what)
    style = driver.execute_script(
        'return [document.documentElement, document.body].map('
        '(e) => getComputedStyle(e).overscrollBehaviorY)')
    check(style == ['none', 'none'], 'no pull to refresh: the page never overscrolls')
    driver.execute_script('document.getElementById("help").showModal()')
    box = driver.execute_script("""
        const h = document.getElementById('help');
        const r = h.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2, h.scrollHeight > h.clientHeight];""")
    check(box[2], 'the help is longer than the phone\'s screen')
    x, y = box[0], box[1]
    for i in range(12):
        touch(driver, 'touchStart' if i == 0 else 'touchMove', [(x, y + 100 - 20 * i)])
    touch(driver, 'touchEnd', [])
    wait_until(driver, 'return document.getElementById("help").scrollTop > 0',
               'the help scrolled by a finger')
    pinch(driver, (x, y), 30)
    check(scale(driver) == 1, 'the help scrolls under a finger, and a pinch there does not zoom')
    driver.execute_script('document.getElementById("help").close()')


def test_phone(base, profile):
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                               {'enabled': True, 'maxTouchPoints': 5})
        set_phone(driver, 'portrait', loaded=False)
        driver.get(base + '/?seed=%d&paused' % SEED)
        check_layout(driver, 'portrait')
        check_gestures(driver)
        # Turned: the same page, refitted.
        set_phone(driver, 'landscape')
        check_layout(driver, 'landscape')
        set_phone(driver, 'portrait')
        check_layout(driver, 'portrait')
        # The deep mode, in both, then the classic window as it was.
        button(driver, 'Deep').click()
        wait_until(driver, 'const box = document.getElementById("deep"); return !!box && !box.hidden',
                   'the deep mode')
        check_deep_layout(driver, 'portrait')
        check_deep_fullscreen(driver, 'portrait')
        set_phone(driver, 'landscape', loaded=False)
        wait_until(driver, 'return innerWidth === arguments[0]', 'landscape', 20,
                   PHONE['landscape'][0])
        check_deep_layout(driver, 'landscape')
        set_phone(driver, 'portrait', loaded=False)
        button(driver, 'Deep').click()
        wait_until(driver, 'return !document.documentElement.dataset.mode', 'the classic mode')
        check_layout(driver, 'portrait')
    finally:
        driver.quit()
