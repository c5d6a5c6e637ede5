#!/bin/sh
# Installs the Debian packages that building and testing Zephyrquill's
# programs need: the compiler and CMake, SDL2 for the desktop window,
# GoogleTest, and Xvfb, xdotool, the X utilities, Xlib and Python 3 for the
# desktop test under a virtual X server.
set -eu

packages="
    cmake
    g++
    make
    libsdl2-dev
    libgtest-dev
    xvfb
    xdotool
    x11-utils
    libx11-dev
    python3
    clang-format
"

if [ "$(id -u)" -eq 0 ]; then
    run_as_root=""
else
    run_as_root="sudo"
fi

$run_as_root apt-get update
# shellcheck disable=SC2086 # one word per package
$run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $packages
