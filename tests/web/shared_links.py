# SPDX-License-Identifier: MIT
"""Shared sessions: a live session shared as a link, which replays on the
page to the picture zephyrquill-headless --replay makes of it, or as a file
when it is too long for a link; and the links the page refuses, each with
its message and the way on."""
import base64
import os
import sys
import tempfile
import zlib

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import (SEED, canvas_rgb, check, start_browser, status_text, stretched, wait_idle,
                     wait_page_ready, wait_until)
from page_driving import button, canvas_point, mouse, set_frame, wait_download, wait_presents

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)


def replayed(program, recording):
    """The headless program's surface after --replay of the recording."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'session.zqs')
        with open(path, 'w') as f:
            f.write(recording)
        picture = os.path.join(folder, 'surface.ppm')
        run = launch.run([program, '--replay', path], ('surface %s\n' % picture).encode(),
                         timeout=120)
        if run.returncode != 0:
            raise RuntimeError('headless replay failed: ' + run.stderr.decode())
        return pictures.read_ppm_file(picture)[2]


def link_session(link):
    """The recording a shared link holds."""
    data = link.split('#session=', 1)[1]
    return zlib.decompress(base64.urlsafe_b64decode(data + '=' * (-len(data) % 4)), -15).decode()


def test_share(base, program, profile, downloads):
    """A live session (the real timer and calendar) shared as a link, which
    replays on the page to the picture zephyrquill-headless --replay makes of
    it, then carries on; and one too long for a link, as a file."""
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                               {'behavior': 'allow', 'downloadPath': downloads})
        driver.execute_cdp_cmd('Browser.grantPermissions', {
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite'], 'origin': base})
        driver.get(base + '/')
        wait_page_ready(driver)
        # The start-up read the calendar at this second or before.
        started = driver.execute_script('return Math.floor(Date.now() / 1000)')
        wait_presents(driver, 3, 'ticks')
        ActionChains(driver).send_keys(' ').perform()
        wait_presents(driver, 2, 'ticks, autopilot off')
        ActionChains(driver).send_keys('z').send_keys('c').send_keys(Keys.ARROW_LEFT).perform()
        x, y = canvas_point(driver, 50, 60)
        mouse(driver, 'mousePressed', x, y, button='left', clickCount=1)
        mouse(driver, 'mouseReleased', x, y, button='left', clickCount=1)
        set_frame(driver, 400, 300)
        # Esc initialises the view: a calendar time the link must carry. A
        # time line is written only for a second other than the last one, so
        # a quick machine waits for the next second first.
        wait_until(driver, 'return Math.floor(Date.now() / 1000) > arguments[0]',
                   'the next calendar second', 20, started)
        ActionChains(driver).send_keys(Keys.ESCAPE).send_keys('f').perform()
        wait_presents(driver, 3, 'ticks after Esc')
        button(driver, 'Pause').click()
        wait_idle(driver)
        button(driver, 'Share').click()
        wait_until(driver, 'return document.getElementById("share-link").value !== ""', 'the link')
        field = driver.find_element(By.ID, 'share-link')
        link = field.get_attribute('value')
        check(field.accessible_name == 'Link' and link.startswith(base + '/#session='),
              'Share shows the link in the field "Link": %d characters' % len(link))
        clipboard = driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], () => arguments[0](null))')
        check(clipboard == link, 'the link is on the clipboard')
        recording = link_session(link)
        check(recording.startswith('time ') and '\ntime ' in recording and 'key 27' not in recording
              and 'key Esc' in recording and 'size 400 300' in recording,
              'the link holds the session, its calendar times included:\n' + recording)
        expected = replayed(program, recording)
        shown = canvas_rgb(driver)
        check(shown[2] == stretched(expected, shown[0], shown[1]),
              'zephyrquill-headless --replay of the link makes the picture the page shows')
        driver.find_element(By.ID, 'share-close').click()

        # Opened held (?paused): the replay ends where the session was, then
        # the window takes this page's size (a size message, with its tick).
        driver.get(link.replace('/#session=', '/?paused#session='))
        wait_page_ready(driver)
        wait_until(driver, 'return window.zephyrquill.replayed === true', 'the replay', 60)
        wait_idle(driver)
        width, height, rgb = canvas_rgb(driver)
        session = driver.execute_script('return Module.program.session()')
        check(session.startswith(recording) and session[len(recording):] in
              ('', 'size %d %d\n' % (width, height)),
              'the replayed page goes on from the shared session: ' + session[len(recording):])
        check(rgb == stretched(replayed(program, session), width, height),
              'opening the link replays the session to the picture --replay makes of it')
        # Opened live, it carries on from there.
        driver.get(link)
        wait_page_ready(driver)
        wait_until(driver, 'return window.zephyrquill.replayed === true', 'the replay', 60)
        wait_presents(driver, 2, 'ticks after the replay')
        check(True, 'after the replay the page carries on live')

        # Too long for a link: a file, which the headless program replays.
        driver.execute_script('window.zephyrquill.parts.share.linkLimit = 50')
        button(driver, 'Pause').click()
        wait_idle(driver)
        button(driver, 'Share').click()
        wait_until(driver, 'return !document.getElementById("share-download-line").hidden',
                   'the download offered')
        driver.find_element(By.ID, 'share-download').click()
        path = wait_download(driver, downloads, '.zqs', 'the recording')
        with open(path) as f:
            recording = f.read()
        shown = canvas_rgb(driver)
        check(shown[2] == stretched(replayed(program, recording), shown[0], shown[1]),
              'a session too long for a link is a file that --replay runs to the same picture')
    finally:
        driver.quit()



def fragment(session, after=b''):
    """A link's fragment that holds the session (bytes), deflated; after: bytes
    past the end of the deflate stream."""
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = deflate.compress(session) + deflate.flush() + after
    return base64.urlsafe_b64encode(data).decode().rstrip('=')


START = b'time %d\n' % SEED
# A link the page cannot replay, and what its message says.
REFUSED = [
    ('not base64url', '@@@', 'damaged'),
    ('cut off', fragment(START + b'timer 3\n')[:-3], 'cut off'),
    ('data after the deflate stream', fragment(START + b'timer 3\n', b'\0junk'), 'damaged'),
    ('more than the page inflates', fragment(START + b'key Z\n' * 200000), '1048576 bytes'),
    ('a NUL byte', fragment(START + b'timer\n\0timer\n'), 'line 3: binary junk: byte 0x00'),
    ('a blank the headless program refuses', fragment(b'time\x0b%d\ntimer\n' % SEED),
     'line 1: binary junk: byte 0x0b'),
    ('no start time', fragment(b'timer 3\n'), 'no start time'),
    ('a line that does not parse', fragment(START + b'key 999\n'), 'line 2: key'),
    ('more ticks than the page replays', fragment(START + b'timer 10000\ntimer 10001\n'),
     'plays 20001 messages (ticks, keys, clicks, sizes); the page replays at most 20000'),
]


def test_refused_links(driver, base):
    """Each link the page cannot replay says why, and offers "Start afresh",
    which opens the page without the session."""
    for number, (what, data, words) in enumerate(REFUSED):
        driver.get(base + '/?paused&link=%d#session=%s' % (number, data))
        wait_until(driver, 'return document.getElementById("status").className === "error"',
                   'the message for a link with ' + what, 30)
        text = status_text(driver)
        again = driver.find_element(By.ID, 'again')
        check(words in text and again.is_displayed() and again.text == 'Start afresh',
              'a link with %s is refused: "%s", with "Start afresh"' % (what, text))
    again.click()
    wait_page_ready(driver)
    check('#' not in driver.current_url and status_text(driver) == '',
          '"Start afresh" opens the page without the session')


PROGRESS_WATCH = """
window.progressSeen = [];
document.addEventListener('DOMContentLoaded', () => {
    const bar = document.getElementById('replay-progress');
    new MutationObserver(() => window.progressSeen.push(bar.value))
        .observe(bar, {attributes: true});
});"""


def test_replay_progress(driver, base):
    """The replay's progress counts ticks: one line of 400 of them moves it
    on step by step."""
    watch = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                   {'source': PROGRESS_WATCH})
    try:
        driver.get(base + '/?paused#session=' + fragment(START + b'timer 400\n'))
        wait_until(driver, 'return window.zephyrquill && window.zephyrquill.replayed === true',
                   'the replay', 120)
        seen = driver.execute_script('return window.progressSeen')
    finally:
        driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                               {'identifier': watch['identifier']})
    check(len(set(seen)) >= 100 and seen == sorted(seen) and seen[-1] == 1,
          'the progress of a replay of `timer 400` moves on with its ticks: %d steps'
          % len(set(seen)))
