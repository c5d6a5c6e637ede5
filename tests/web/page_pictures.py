# SPDX-License-Identifier: MIT
"""The pictures the page shows and keeps: crisp at pixel ratios 2 and 3;
Sharp, Save picture, Save large picture and Record video on the paused page,
their pictures equal to the headless program's."""
import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

from browser import (SEED, canvas_rgb, check, headless_run, start_browser, stretched,
                     wait_page_ready, wait_until)
from page_driving import button, decoded_png, pressed, tick, wait_download

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import launch  # noqa: E402  (tests/launch.py)
import pictures  # noqa: E402  (tests/pictures.py)


def test_crisp(base, program, profile):
    """At pixel ratios 2 and 3 (the phone's), the canvas's backing store is
    its CSS size times the ratio and shows the surface stretched at device
    pixels, and the screen shows the canvas's pixels as they are."""
    from PIL import Image
    import io
    import base64
    driver = start_browser(profile)
    try:
        for ratio, width, height, mobile in [(2, 1000, 800, False), (3, 390, 844, True)]:
            driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile})
            driver.get(base + '/?seed=%d&paused' % SEED)
            wait_page_ready(driver)
            w, h, rgb = canvas_rgb(driver)
            css = driver.execute_script(
                'const r = document.getElementById("canvas").getBoundingClientRect();'
                'return [r.left, r.top, r.width, r.height]')
            check((w, h) == (round(css[2] * ratio), round(css[3] * ratio)) and w * 3 == h * 4,
                  'at ratio %d the canvas has %d x %d device pixels for %g x %g CSS pixels'
                  % (ratio, w, h, css[2], css[3]))
            expected, _ = headless_run(program, ['size %d %d' % (w, h)])
            check(rgb == stretched(expected, w, h),
                  'at ratio %d the canvas is the surface stretched at device pixels' % ratio)
            # Without the focus ring, which is drawn over the picture.
            driver.execute_script('document.activeElement.blur()')
            shot = driver.execute_cdp_cmd('Page.captureScreenshot', {
                'format': 'png', 'clip': {'x': css[0], 'y': css[1], 'width': css[2],
                                          'height': css[3], 'scale': 1}})
            image = Image.open(io.BytesIO(base64.b64decode(shot['data']))).convert('RGB')
            check(image.size == (w, h) and image.tobytes() == rgb,
                  'at ratio %d the screen shows the canvas pixel for pixel' % ratio)
    finally:
        driver.quit()


def poster(program, script, width, height):
    """The headless program's poster (RGB bytes) after the script."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'poster.ppm')
        text = '\n'.join(script + ['poster %d %d %s' % (width, height, path)]) + '\n'
        run = launch.run([program, '--seed', SEED], text.encode(), timeout=120)
        if run.returncode != 0:
            raise RuntimeError('headless poster failed: ' + run.stderr.decode())
        got_width, got_height, rgb = pictures.read_ppm_file(path)
    assert (got_width, got_height) == (width, height)
    return rgb


def test_keep(base, program, profile, downloads):
    """Sharp, Save picture, Save large picture and Record video, on the
    paused page: the pictures equal the headless program's."""
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                               {'behavior': 'allow', 'downloadPath': downloads})
        driver.get(base + '/?seed=%d&paused' % SEED)
        wait_page_ready(driver)
        width, height = canvas_rgb(driver)[:2]
        script = ['size %d %d' % (width, height), 'timer 5']
        tick(driver, 5)

        # Sharp: the large picture at the canvas's device size, renewed when
        # the frame changes.
        def sharp_rgb():
            return canvas_rgb(driver, 'sharp')
        button(driver, 'Sharp').click()
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures === "1"',
                   'the sharp picture', 60)
        check(pressed(driver, 'Sharp') == 'true', 'Sharp shows it is on')
        got_width, got_height, rgb = sharp_rgb()
        check((got_width, got_height) == (width, height) and
              rgb == poster(program, script, width, height),
              'Sharp shows the headless poster of %d x %d, pixel for pixel' % (width, height))
        tick(driver, 1)
        script.append('timer')
        wait_until(driver, 'return document.getElementById("sharp").dataset.pictures === "2"',
                   'the next sharp picture', 60)
        check(sharp_rgb()[2] == poster(program, script, width, height),
              'after a tick Sharp shows the new poster')

        button(driver, 'Save picture').click()
        size, rgb = decoded_png(wait_download(driver, downloads, '.png', 'Save picture'))
        check(size == (width, height) and rgb == sharp_rgb()[2],
              'Save picture saves what the window shows (here the sharp picture) as a PNG')
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        button(driver, 'Sharp').click()
        check(pressed(driver, 'Sharp') == 'false' and
              not driver.find_element(By.ID, 'sharp').is_displayed(),
              'Sharp again shows the classic picture')

        button(driver, 'Save large picture').click()
        wait_until(driver, 'return document.getElementById("large").open', 'the size dialog')
        sizes = driver.execute_script(
            'return [...document.querySelectorAll("#large input[name=size]")].map(i => i.value)')
        check(sizes == ['1920x1440', '3840x2880', '7680x5760'],
              'Save large picture offers 1920 x 1440, 3840 x 2880 and 7680 x 5760')
        driver.find_element(By.ID, 'large-render').click()
        path = wait_download(driver, downloads, '.png', 'Save large picture')
        size, rgb = decoded_png(path)
        check(size == (1920, 1440) and rgb == poster(program, script, 1920, 1440),
              'the large picture of 1920 x 1440 is the headless poster, pixel for pixel')
        check(driver.execute_script('return document.getElementById("large-progress").value')
              == 1 and 'Saved' in driver.find_element(By.ID, 'large-status').text,
              'the dialog shows the progress to the end')
        driver.find_element(By.ID, 'large-cancel').click()
        os.remove(path)

        button(driver, 'Record video').click()
        check(pressed(driver, 'Record video') == 'true', 'Record video shows it is recording')
        for _ in range(6):
            tick(driver, 1)
            time.sleep(0.05)
        button(driver, 'Record video').click()
        path = wait_download(driver, downloads, '.webm', 'Record video')
        with open(path, 'rb') as f:
            head = f.read(4)
        check(head == b'\x1a\x45\xdf\xa3' and os.path.getsize(path) > 100,
              'Record video downloads a WebM of %d bytes when stopped' % os.path.getsize(path))
        # Its frames read too, so the duration written in left the file whole.
        probe = subprocess.run(['ffprobe', '-v', 'error', '-count_frames', '-show_entries',
                                'format=duration:stream=nb_read_frames',
                                '-of', 'default=noprint_wrappers=1:nokey=1', path],
                               capture_output=True, text=True, timeout=60)
        frames, duration = (probe.stdout.split() + ['', ''])[:2]
        check(probe.returncode == 0 and frames.isdigit() and int(frames) >= 1 and
              duration.replace('.', '', 1).isdigit() and 0.2 < float(duration) < 60,
              'the WebM carries its duration, %s s, and its %s frames read (ffprobe) %s'
              % (duration, frames, probe.stderr.strip()))
    finally:
        driver.quit()

