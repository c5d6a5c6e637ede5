# SPDX-License-Identifier: MIT
"""The classic window's dialogs on the paused page: the coordinates box (D)
with the shell's caption and text, and the help against the shell's key
table, each holding the program's keys while open."""
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import canvas_rgb, check, headless_run, wait_idle, wait_until
from page_driving import button, focus_canvas


def test_box(driver, s):
    # The coordinates box: the shell's caption and text, the picture standing
    # still while it is open, Enter closing it.
    _, output = headless_run(s.program, s.script + ['key D'])
    lines = output.splitlines()
    start = lines.index('MessageBoxA Coordinates')
    text = '\n'.join(line[1:] for line in lines[start + 1:] if line.startswith('|'))
    before = canvas_rgb(driver)[2]
    ActionChains(driver).send_keys('d').perform()
    wait_until(driver, 'return document.getElementById("box").open', 'the box opens')
    caption = driver.execute_script('return document.getElementById("box-caption").textContent')
    shown = driver.execute_script('return document.getElementById("box-text").textContent')
    check(caption == 'Coordinates', 'D opens the box with the caption "Coordinates"')
    check(shown == text, 'the box shows the text of the shell:\n' + shown)
    driver.execute_script('window.zephyrquill.tick()')
    time.sleep(0.3)
    check(canvas_rgb(driver)[2] == before, 'the picture stands still while the box is open')
    ActionChains(driver).send_keys(Keys.ENTER).perform()
    wait_until(driver, 'return !document.getElementById("box").open', 'Enter closes the box')
    check(True, 'Enter closes the box')
    s.script.append('key D')
    wait_idle(driver)
    s.same_as_headless('after the box')


def test_help(driver, s):
    # The help's table against the shell's: every bound key there, and each
    # row one action of its own.
    rows = driver.execute_script("""
        return [...document.querySelectorAll('#help-keys tr[data-codes]')]
            .map(r => r.dataset.codes.split(' ').map(Number));""")
    actions = driver.execute_script("""
        const p = Module.program; const a = [];
        for (let code = 0; code < 256; code++) a.push(p.keyAction(code));
        return a;""")
    bound = {code for code in range(256) if actions[code] != 0}
    listed = [code for row in rows for code in row]
    check(sorted(listed) == sorted(bound),
          'the help lists every key the shell binds, and only those: %s' % sorted(bound))
    row_actions = [{actions[code] for code in row} for row in rows]
    check(all(len(a) == 1 for a in row_actions) and
          len({next(iter(a)) for a in row_actions}) == len(rows),
          'each row of the help is one action of the key table')

    before = canvas_rgb(driver)[2]
    focus_canvas(driver)
    ActionChains(driver).send_keys('?').perform()
    wait_until(driver, 'return document.getElementById("help").open', '? opens the help')
    ActionChains(driver).send_keys('c').send_keys(Keys.ARROW_LEFT).perform()
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'while the help is open the program gets no keys')
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    wait_until(driver, 'return !document.getElementById("help").open', 'Esc closes the help')
    wait_idle(driver)
    check(canvas_rgb(driver)[2] == before, 'Esc closing the help is not the program\'s Esc')
    ActionChains(driver).send_keys(Keys.F1).perform()
    wait_until(driver, 'return document.getElementById("help").open', 'F1 opens the help')
    driver.find_element(By.ID, 'help-close').click()
    wait_until(driver, 'return !document.getElementById("help").open', 'its button closes it')
    button(driver, 'Help').click()
    wait_until(driver, 'return document.getElementById("help").open', 'Help opens the help')
    check(True, '?, F1 and the Help button open the help; Esc and Close close it')
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    wait_until(driver, 'return !document.getElementById("help").open', 'Esc closes the help')
    s.same_as_headless('after the help')
