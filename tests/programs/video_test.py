#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The headless program's videos, read back with ffprobe and ffmpeg.

Each format (VP9 in WebM, H.264 in MP4) at a small size: one frame per tick,
the start-up's two included, at the size and frame rate asked for, yuv420p;
frame k is the large picture of tick k (a decoded frame is within 30 dB PSNR
of the poster of its tick, and closer to it than its neighbours are); a
replayed recording makes the frames of its ticks; a run that fails leaves no
file; every refused option says why with status 2 before anything runs.

usage: video_test.py HEADLESS FFPROBE FFMPEG WORK_FOLDER
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import launch  # noqa: E402  (tests/launch.py)
from pictures import read_ppm, read_ppm_file  # noqa: E402

HEADLESS = FFPROBE = FFMPEG = None
WIDTH, HEIGHT = 160, 120


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def headless(arguments, script):
    return launch.run([HEADLESS] + arguments, script)


def probe(path):
    run = launch.run([FFPROBE, "-v", "error", "-count_frames", "-select_streams", "v:0",
                      "-show_entries",
                      "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames",
                      "-of", "default=noprint_wrappers=1", path], timeout=120)
    if run.returncode != 0:
        fail("ffprobe cannot read %s: %s" % (path, run.stderr))
    return dict(line.split("=", 1) for line in run.stdout.split())


def decoded_frame(path, index):
    run = launch.run([FFMPEG, "-v", "error", "-i", path, "-vf", "select=eq(n\\,%d)" % index,
                      "-frames:v", "1", "-f", "image2pipe", "-c:v", "ppm", "-"], b"", timeout=120)
    if run.returncode != 0 or not run.stdout:
        fail("ffmpeg cannot decode frame %d of %s: %s" % (index, path, run.stderr))
    return read_ppm(run.stdout)


def psnr(a, b):
    if a[:2] != b[:2]:
        fail("frame size %s, poster size %s" % (a[:2], b[:2]))
    error = sum((x - y) * (x - y) for x, y in zip(a[2], b[2])) / len(a[2])
    return math.inf if error == 0 else 10 * math.log10(255 * 255 / error)


def check_format(folder, extension, codec):
    video = os.path.join(folder, "roam" + extension)
    posters = [os.path.join(folder, "tick%d.ppm" % k) for k in (11, 23)]
    # The start-up gives ticks 0 and 1, each timer message one more.
    script = "timer 10\nposter %d %d %s\ntimer 12\nposter %d %d %s\n" % (
        WIDTH, HEIGHT, posters[0], WIDTH, HEIGHT, posters[1])
    run = headless(["--seed", "3", "--video", video, "--video-size", "%dx%d" % (WIDTH, HEIGHT),
                    "--fps", "10"], script)
    if run.returncode != 0 or run.stderr != "":
        fail("%s video: status %d, %r" % (extension, run.returncode, run.stderr))
    streams = probe(video)
    expected = {"codec_name": codec, "width": str(WIDTH), "height": str(HEIGHT),
                "pix_fmt": "yuv420p", "r_frame_rate": "10/1", "nb_read_frames": "24"}
    if streams != expected:
        fail("%s video: %s, not %s" % (extension, streams, expected))
    for tick, poster in zip((11, 23), posters):
        picture = read_ppm_file(poster)
        here = psnr(decoded_frame(video, tick), picture)
        if here < 30:
            fail("%s frame %d is %.1f dB from the poster of its tick" % (extension, tick, here))
        for other in (tick - 1, tick + 1):
            if other < 24 and psnr(decoded_frame(video, other), picture) >= here:
                fail("%s frame %d is nearer the poster of tick %d than frame %d"
                     % (extension, other, tick, tick))
        print("%s: frame %d = poster of tick %d at %.1f dB" % (extension, tick, tick, here))
    print("%s: %s, %dx%d yuv420p, 10 frames a second, 24 frames for 24 ticks"
          % (extension, codec, WIDTH, HEIGHT))


def replayed(folder):
    recording = os.path.join(folder, "short.rec")
    with open(recording, "w") as f:
        f.write("time 3\ntimer 5\nkey Space\nkey Z\nclose\n")
    video = os.path.join(folder, "replayed.webm")
    run = headless(["--replay", recording, "--video", video, "--video-size", "64x48"],
                   "timer 2\n")
    if run.returncode != 0:
        fail("a replayed video: " + run.stderr)
    # 2 start-up ticks, 5 timer ticks, Space and Z, 2 more.
    frames = probe(video)["nb_read_frames"]
    if frames != "11":
        fail("the replayed recording's video has %s frames, not 11" % frames)
    print("a replayed recording: one frame per tick")


def leftovers(folder, name):
    return [f for f in os.listdir(folder) if f.startswith(name)]


def failed_run(folder):
    video = os.path.join(folder, "failed.mp4")
    run = headless(["--video", video, "--video-size", "64x48"], "timer 5\nbogus\n")
    if run.returncode != 2 or "line 2: unknown command" not in run.stderr:
        fail("a failing script with a video: status %d, %r" % (run.returncode, run.stderr))
    if leftovers(folder, "failed.mp4"):
        fail("a failed run left %s" % leftovers(folder, "failed.mp4"))
    print("a failed run leaves no file")


def refused(folder):
    target = os.path.join(folder, "refused")
    cases = [
        (["--video", target + ".avi"], "must end in .webm (VP9) or .mp4 (H.264)"),
        (["--video", target + ".mp4", "--video-size", "641x480"], "must be even"),
        (["--video", target + ".mp4", "--video-size", "0x480"], "the size is WxH"),
        (["--video", target + ".mp4", "--video-size", "640x16386"], "the size is WxH"),
        (["--video", target + ".mp4", "--video-size", "640"], "the size is WxH"),
        (["--video", target + ".webm", "--fps", "0"], "the frame rate is a whole number"),
        (["--video", target + ".webm", "--fps", "1001"], "the frame rate is a whole number"),
        (["--fps", "30"], "--fps: it needs --video FILE"),
        (["--video-size", "64x48"], "--video-size: it needs --video FILE"),
        (["--video-quality", "20"], "--video-quality: it needs --video FILE"),
        (["--video", target + ".mp4", "--video-quality", "52"],
         "--video-quality: the quality of an .mp4 (H.264) is 0 .. 51"),
        (["--video", target + ".webm", "--video-quality", "64"],
         "--video-quality '64': the quality is a whole number 0 .. 51 for .mp4, 0 .. 63 for .webm"),
        (["--video", target + ".webm", "--video-quality", "-1"], "--video-quality '-1': the quality"),
        (["--video", target + ".webm", "--video-quality", "q"], "--video-quality 'q': the quality"),
        (["--video", os.path.join(folder, "no-such-folder", "v.mp4")], "No such file"),
    ]
    for arguments, says in cases:
        run = headless(arguments, "state\n")
        lines = run.stderr.splitlines()
        if run.returncode != 2 or len(lines) != 1 or says not in lines[0] or run.stdout:
            fail("%s: status %d, %r" % (" ".join(arguments), run.returncode, run.stderr))
    if leftovers(folder, "refused"):
        fail("a refused video left %s" % leftovers(folder, "refused"))
    print("refused options: status 2, one line, nothing run, no file")


def quality(folder):
    """--video-quality reaches the encoder: the better, the bigger; the
    default lies between; the best and worst each codec takes are taken."""
    for extension, worst in ((".mp4", 51), (".webm", 63)):
        sizes = {}
        for q in (0, 10, None, 45, worst):
            video = os.path.join(folder, "quality%s%s" % (q, extension))
            arguments = ["--seed", "3", "--video", video, "--video-size", "128x96"]
            if q is not None:
                arguments += ["--video-quality", str(q)]
            run = headless(arguments, "timer 6\n")
            if run.returncode != 0:
                fail("%s at quality %s: %r" % (extension, q, run.stderr))
            sizes[q] = os.path.getsize(video)
        order = [sizes[q] for q in (0, 10, None, 45, worst)]
        if order != sorted(order, reverse=True) or len(set(order)) != len(order):
            fail("%s sizes by quality 0, 10, default, 45, %d: %s" % (extension, worst, order))
        print("%s: quality 0 .. %d taken, bytes %s" % (extension, worst, order))


def main():
    global HEADLESS, FFPROBE, FFMPEG
    HEADLESS, FFPROBE, FFMPEG, folder = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    check_format(folder, ".webm", "vp9")
    check_format(folder, ".mp4", "h264")
    replayed(folder)
    failed_run(folder)
    quality(folder)
    refused(folder)
    print("PASS")


if __name__ == "__main__":
    main()
