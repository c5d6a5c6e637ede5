#!/bin/sh
# Installs, on a fresh Debian 12 machine, what the Windows build and its Wine
# tests need: the mingw-w64 cross compiler, 32-bit Wine (which needs the i386
# architecture), Xvfb, xdotool and ImageMagick, and CMake with a native
# compiler for the Linux half of the comparison.
#
#   scripts/install-wine-deps.sh
set -eu
if [ "$(id -u)" -eq 0 ]; then
    sudo=
else
    sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
# wine32:i386 runs the 32-bit program; wine provides the wine, wineboot and
# wineserver commands. Wine's recommended libraries (fonts for the message
# box text, the X extensions its display driver uses) are wanted too.
$sudo apt-get install -y \
    cmake make g++ \
    g++-mingw-w64-i686 \
    wine wine32:i386 \
    xvfb xdotool imagemagick
