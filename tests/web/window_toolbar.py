# SPDX-License-Identifier: MIT
"""The toolbar of the classic window on the paused page: a button for every
command, each doing what its key does, the toggles showing their state; and
how the keyboard reaches the toolbar and the window (Tab, the arrow keys)."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import canvas_rgb, check, headless_run, wait_idle, wait_until
from page_driving import button, focus_canvas, pressed

TOOLBAR = ['Deep', 'Autopilot', 'Zoom in', 'Zoom out', 'Pan left', 'Pan right', 'Pan up',
           'Pan down', 'Colours', 'Stopping rule', 'Markers', 'Julia', 'Coordinates', 'Home',
           'Sharp', 'Pause', 'Save picture', 'Save large picture', 'Share', 'Record video',
           'Fullscreen', 'Help']
TOGGLES = ['Deep', 'Autopilot', 'Stopping rule', 'Markers', 'Julia', 'Sharp', 'Pause',
           'Record video', 'Fullscreen']



def test_toolbar(driver, s):
    names = [b.accessible_name for b in driver.find_elements(By.CSS_SELECTOR, '#toolbar button')]
    check(sorted(names) == sorted(TOOLBAR), 'the toolbar has a button for every command: ' + ', '.join(names))
    check(all(pressed(driver, name) in ('true', 'false') for name in TOGGLES) and
          all(pressed(driver, name) is None for name in TOOLBAR if name not in TOGGLES),
          'the toggles expose aria-pressed, the other buttons do not')
    check(pressed(driver, 'Autopilot') == 'false', 'Autopilot shows the autopilot off')
    # A zoom button does nothing while the autopilot is on, as Z does.
    s.changes('key Space', lambda: (button(driver, 'Autopilot').click(), wait_idle(driver)),
              'the Autopilot button')
    check(pressed(driver, 'Autopilot') == 'true', 'Autopilot shows the autopilot on')
    s.do('key Z', lambda: (button(driver, 'Zoom in').click(), wait_idle(driver)))
    zoomed = s.same_as_headless('after Zoom in with the autopilot on')
    check(zoomed == headless_run(s.program, s.script[:-1] + ['timer'])[0],
          'Zoom in does nothing but the tick while the autopilot is on, as Z')
    s.changes('key Space', lambda: (button(driver, 'Autopilot').click(), wait_idle(driver)),
              'the Autopilot button again')
    for name, key in [('Zoom in', 'Z'), ('Zoom out', 'X'), ('Pan left', 'Left'),
                      ('Pan right', 'Right'), ('Pan up', 'Up'), ('Pan down', 'Down'),
                      ('Colours', 'C'), ('Stopping rule', 'S'), ('Markers', 'T'),
                      ('Julia', 'F'), ('Julia', 'F'), ('Home', 'Esc')]:
        was = pressed(driver, name)
        s.changes('key ' + key, lambda: (button(driver, name).click(), wait_idle(driver)),
                  'the %s button (key %s)' % (name, key))
        if name in TOGGLES:
            check(pressed(driver, name) != was, '%s shows its new state' % name)
    # Keys go to the program only while its window has the focus.
    before = canvas_rgb(driver)[2]
    ActionChains(driver).send_keys('c').perform()
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'a key with the focus on a button is not the program\'s')
    button(driver, 'Coordinates').click()
    wait_until(driver, 'return document.getElementById("box").open', 'Coordinates opens the box')
    driver.find_element(By.ID, 'box-ok').click()
    wait_until(driver, 'return !document.getElementById("box").open', 'OK closes the box')
    s.script.append('key D')
    wait_idle(driver)
    check(driver.switch_to.active_element.accessible_name == 'Coordinates',
          'the focus is back on the button when the box closes')
    s.same_as_headless('after the Coordinates button')
    focus_canvas(driver)


def test_keyboard_reach(driver):
    # Tab stops once at the toolbar, whose buttons the arrow keys reach (a
    # roving tabindex), then at the window's close button and the window.
    driver.execute_script('window.scrollTo(0, 0)')

    def focused():
        element = driver.switch_to.active_element
        return element.get_attribute('id') or element.accessible_name

    def keys(key, back=False):
        actions = ActionChains(driver)
        if back:
            actions.key_down(Keys.SHIFT)
        actions.send_keys(key)
        if back:
            actions.key_up(Keys.SHIFT)
        actions.perform()
        return focused()
    focus_canvas(driver)
    reached = [keys(Keys.TAB, back=True) for _ in range(2)]
    reached += [keys(Keys.TAB) for _ in range(2)]
    check(reached[0] == 'close' and reached[1] in TOOLBAR and reached[2:] == ['close', 'canvas'],
          'Tab stops at the toolbar once, the close button and the window: %s' % reached)
    keys(Keys.TAB, back=True)
    keys(Keys.TAB, back=True)
    order = [element.accessible_name
             for element in driver.find_elements(By.CSS_SELECTOR, '#toolbar button')]
    home = keys(Keys.HOME)
    arrows = [keys(Keys.ARROW_RIGHT) for _ in order]
    check(sorted(order) == sorted(TOOLBAR) and home == order[0] and
          arrows == order[1:] + order[:1] and keys(Keys.ARROW_LEFT) == order[-1] and
          keys(Keys.ARROW_RIGHT) == order[0] and keys(Keys.END) == order[-1],
          'the arrow keys move through every button of the toolbar (round), Home and End '
          'to its ends')
    tab_stops = driver.execute_script(
        'return [...document.querySelectorAll("#toolbar button")].filter(b => b.tabIndex === 0)'
        '.map(b => b.title)')
    check(tab_stops == [order[-1]] and keys(Keys.TAB) == 'close' and
          keys(Keys.TAB, back=True) == order[-1],
          'the toolbar\'s one Tab stop is the button last focused')
    focus_canvas(driver)
    outline = driver.execute_script("""
        const c = document.getElementById('canvas');
        return c.matches(':focus-visible') ? getComputedStyle(c).outlineStyle : 'none';""")
    check(outline == 'solid', 'the window\'s focus is visible')
    role, name = driver.execute_script("""
        const c = document.getElementById('canvas');
        return [c.getAttribute('role'), c.getAttribute('aria-label')];""")
    check(role == 'img' and name.startswith('The Mandelbrot set, centre ') and 'width' in name,
          'the canvas is an image named by what it shows: ' + name)
