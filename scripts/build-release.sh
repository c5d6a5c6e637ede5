#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the release's programs reproducibly from a source tree into an empty
# work folder: the Debian package (native build, cpack) and the Windows
# program (mingw-w64 cross build, its icon rendered by the native build).
#
#   scripts/build-release.sh SOURCE WORK
#
# gives WORK/zephyrquill_VERSION_amd64.deb and WORK/zephyrquill.exe. The same
# source and SOURCE_DATE_EPOCH (the caller's, or the source's last commit)
# give the same bytes in any folder at any time: the folders are mapped out
# of the debug information and the build ids, the .exe has no link time
# stamp, and the package's files carry SOURCE_DATE_EPOCH as their time. The
# package names who made it: ZQ_DEB_MAINTAINER ("Name <address>"), else
# Debian's DEBFULLNAME and DEBEMAIL.
set -eu
source_dir=$(cd "${1:?usage: build-release.sh SOURCE WORK}" && pwd)
work=$(cd "${2:?usage: build-release.sh SOURCE WORK}" && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || {
        echo "build-release: $source_dir is no git checkout: set SOURCE_DATE_EPOCH" >&2
        exit 2
    }
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
jobs=$(nproc 2>/dev/null || echo 2)
version=$("$source_dir/scripts/project-version.sh")
maps="-ffile-prefix-map=$source_dir=. -ffile-prefix-map=$work=build"

# Debian's flags for a package build (hardening included), with the folders
# mapped away. Configured without a build type so that these are the flags.
native_flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
CFLAGS="$(native_flags CFLAGS) $(native_flags CPPFLAGS) $maps" \
CXXFLAGS="$(native_flags CXXFLAGS) $(native_flags CPPFLAGS) $maps" \
LDFLAGS="$(native_flags LDFLAGS)" \
    cmake -S "$source_dir" -B "$work/native" -G Ninja -DCMAKE_BUILD_TYPE=None \
        -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF \
        ${ZQ_DEB_MAINTAINER:+"-DZQ_DEB_MAINTAINER=$ZQ_DEB_MAINTAINER"} >"$work/native-configure.log"
cmake --build "$work/native" -j "$jobs" >"$work/native-build.log"
(cd "$work/native" && cpack -G DEB >"$work/cpack.log" 2>&1)
cp "$work/native/zephyrquill_${version}_amd64.deb" "$work/"

# The Windows program: no time stamp in the PE header, no symbols.
CFLAGS="-O2 $maps" CXXFLAGS="-O2 $maps" LDFLAGS="-s -Wl,--no-insert-timestamp" \
    cmake -S "$source_dir" -B "$work/windows" -G Ninja -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchain-mingw-i686.cmake" \
        -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF -DZQ_HOST_TOOLS_DIR="$work/native" \
        >"$work/windows-configure.log"
cmake --build "$work/windows" --target zephyrquill -j "$jobs" >"$work/windows-build.log"
cp "$work/windows/zephyrquill.exe" "$work/"
