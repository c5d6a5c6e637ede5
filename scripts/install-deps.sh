#!/bin/sh
# Installs the Debian packages that building and testing Zephyrquill needs:
# the compilers and CMake, SDL2 for the desktop window, GoogleTest and
# Google Benchmark, clang with libFuzzer for the fuzz target, and Xvfb,
# xdotool, the X utilities, Xlib and Python 3 for the desktop test under a
# virtual X server, and X core fonts (xfonts-base): SDL's message box draws
# its text with them and shows no box without. With --wine, also what the
# 32-bit Windows build and its tests under Wine need
# (scripts/install-wine-deps.sh). scripts/fresh-machine.sh proves the list
# complete on a new minimal Debian 12.
set -eu
cd "$(dirname "$0")/.."

packages="
    build-essential
    cmake
    ninja-build
    pkg-config
    libsdl2-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    clang
    libclang-rt-dev
    clang-format
    xvfb
    xdotool
    x11-utils
    libx11-dev
    python3
    xfonts-base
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

if [ "${1:-}" = "--wine" ]; then
    scripts/install-wine-deps.sh
fi
