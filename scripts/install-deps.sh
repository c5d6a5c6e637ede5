#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and testing Zephyrquill needs:
# the compilers and CMake, SDL2 for the desktop window, SDL2_ttf, fontconfig
# and the DejaVu fonts for its message box, libpng for the headless
# program's PNG pictures and the icons, GoogleTest and Google Benchmark,
# clang with libFuzzer for the fuzz target, and Xvfb, xdotool, the X
# utilities, the X core fonts (SDL's own message box needs them), Xlib,
# openbox and Python 3 for the desktop tests under a virtual X server;
# emscripten (it brings Debian's nodejs) for the web page, and chromium,
# its driver, selenium and PIL (screenshots read back) for the browser test,
# npm for the page's audits (Lighthouse and axe-core, below);
# dpkg-dev, lintian, desktop-file-utils, appstream (appstreamcli validates
# the software centres' metadata), icoutils, zip, unzip and debootstrap for
# the release artifacts and their checks; FFmpeg's libraries (libavformat,
# libavcodec with its VP9 and H.264 encoders libvpx and libx264, libswscale)
# for the headless program's videos, and ffmpeg, whose ffprobe and decoder
# read them back in the tests; MPFR and GMP (libmpfr-dev, libgmp-dev) for
# the deep engine's reference orbits and zephyrquill-deep. With --wine, also what the 32-bit
# Windows build and its tests under Wine need (scripts/install-wine-deps.sh).
# scripts/fresh-machine.sh proves the list complete on a new minimal Debian 12.
set -eu
cd "$(dirname "$0")/.."

packages="
    build-essential
    cmake
    ninja-build
    pkg-config
    libsdl2-dev
    libpng-dev
    libsdl2-ttf-dev
    libfontconfig-dev
    fonts-dejavu-core
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    clang
    libclang-rt-dev
    clang-format
    xvfb
    xdotool
    x11-utils
    xfonts-base
    libx11-dev
    openbox
    python3
    dpkg-dev
    lintian
    desktop-file-utils
    appstream
    icoutils
    zip
    unzip
    debootstrap
    emscripten
    chromium
    chromium-driver
    python3-selenium
    python3-pil
    libavformat-dev
    libavcodec-dev
    libswscale-dev
    libavutil-dev
    ffmpeg
    libmpfr-dev
    libgmp-dev
"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
    # Waits for another install's lock instead of failing.
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q
    # shellcheck disable=SC2086 # one word per package
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
fi

# npm: Debian's, unless the node already installed brings its own.
if ! command -v npm >/dev/null 2>&1; then
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends npm
fi
# The page's audits: Lighthouse and axe-core at the versions that
# tests/web/audit/package-lock.json pins, into tests/web/audit/node_modules.
# No install scripts run; they drive Debian's chromium, never a browser of
# their own.
audit=tests/web/audit
if [ ! -f "$audit/node_modules/.package-lock.json" ] ||
    [ "$audit/package-lock.json" -nt "$audit/node_modules/.package-lock.json" ]; then
    (cd "$audit" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

if [ "${1:-}" = "--wine" ]; then
    scripts/install-wine-deps.sh
fi
