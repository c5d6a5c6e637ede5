#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs, on a fresh Debian 12 machine, what the Windows build and its Wine
# tests need: the mingw-w64 cross compiler, 32-bit Wine (which needs the i386
# architecture), Xvfb, xdotool and ImageMagick, and CMake, Ninja and a native
# compiler for the Linux half of the comparison. Does nothing when all of it
# is there already. googletest provides the sources the cross build compiles
# GoogleTest from; libsdl2-dev and libpng-dev the native build that renders
# the .exe's icon; icoutils (wrestool) reads the resources back.
#
#   scripts/install-wine-deps.sh
set -eu

# wine32:i386 runs the 32-bit program; wine provides the wine, wineboot and
# wineserver commands. Wine's recommended packages (fonts for the message
# box text, the X extensions its display driver uses) are installed with it.
packages="cmake ninja-build g++ g++-mingw-w64-i686 googletest wine wine32:i386 xvfb xdotool imagemagick icoutils libpng-dev libsdl2-dev"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
fi
# Waits for another install's lock instead of failing. The variable goes
# through env so that sudo, which clears the environment, passes it on.
as_root apt-get -o DPkg::Lock::Timeout=600 update -q
# shellcheck disable=SC2086 # one word per package
as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q $missing
