#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds everything a release holds from the current commit, reproducibly,
# into OUTDIR (default out/):
#
#   zephyrquill-VERSION-win32.zip    zephyrquill.exe, README.txt (for people
#                                    on Windows, Windows line ends), LICENSE
#   zephyrquill_VERSION_amd64.deb    the Debian package
#   zephyrquill-VERSION-web.zip      the web page's site (index.html and
#                                    what it loads), when the source has a
#                                    "web" preset
#   SHA256SUMS
#
#   scripts/release.sh [OUTDIR]
#
# The Debian package names who made it: ZQ_DEB_MAINTAINER ("Name
# <address>"), else DEBFULLNAME and DEBEMAIL, as Debian's tools read them;
# without one the release is refused. The tree must be clean: the commit is exported (git archive) into a
# temporary folder and built there, so two runs on the same commit, in any
# folders and at any time, give the same bytes. Nothing is written into
# OUTDIR until every artifact is complete.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out}

missing=""
need() {
    command -v "$1" >/dev/null 2>&1 || missing="$missing $1 ($2)"
}
need git git
need cmake cmake
need ninja ninja-build
need gcc build-essential
need g++ build-essential
need i686-w64-mingw32-g++-posix g++-mingw-w64-i686
need i686-w64-mingw32-windres binutils-mingw-w64-i686
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need dpkg-buildflags dpkg-dev
need zip zip
need sha256sum coreutils
need gzip gzip
if [ -n "$missing" ]; then
    echo "release: missing tools:$missing; scripts/install-deps.sh --test installs them" >&2
    exit 1
fi

# The package names who made it; the project has no address of its own.
if [ -z "${ZQ_DEB_MAINTAINER:-}" ] && { [ -z "${DEBFULLNAME:-}" ] || [ -z "${DEBEMAIL:-}" ]; }; then
    echo "release: say who makes the package: DEBFULLNAME and DEBEMAIL, or ZQ_DEB_MAINTAINER='Name <address>'" >&2
    exit 1
fi

cd "$root"
if [ -n "$(git status --porcelain)" ]; then
    echo "release: the tree has changes that are not committed; commit or stash them first" >&2
    git status --short >&2
    exit 1
fi
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
version=$(scripts/project-version.sh)

# The output folder: made if need be, and writable.
if ! mkdir -p "$out" 2>/dev/null || [ ! -d "$out" ]; then
    echo "release: cannot make the output folder $out" >&2
    exit 1
fi
out=$(cd "$out" && pwd)
probe=$(mktemp "$out/.release-probe.XXXXXX" 2>/dev/null) || {
    echo "release: cannot write into the output folder $out" >&2
    exit 1
}
rm -f "$probe"

work=$(mktemp -d "${TMPDIR:-/tmp}/zq-release.XXXXXX")
trap 'rm -rf "$work"; rm -f "$out"/.*.partial' EXIT
trap 'exit 130' INT TERM HUP
mkdir "$work/source" "$work/build" "$work/artifacts"
git archive --format=tar "$commit" | tar -xf - -C "$work/source"
echo "release: zephyrquill $version from $(git rev-parse --short HEAD), SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"

echo "release: building the Debian package and the Windows program"
if ! "$work/source/scripts/build-release.sh" "$work/source" "$work/build"; then
    echo "release: the build failed; its logs:" >&2
    tail -n 30 "$work"/build/*.log >&2
    exit 1
fi
cp "$work/build/zephyrquill_${version}_amd64.deb" "$work/artifacts/"

# shellcheck source=scripts/lib/release-zips.sh
. "$work/source/scripts/lib/release-zips.sh"
win="$work/zip/zephyrquill-$version-win32"
release_win32_folder "$work/source" "$work/build/zephyrquill.exe" "$version" "$win"
release_zip "$win" "$work/artifacts/zephyrquill-$version-win32.zip"

# The browser build, once the source has its preset.
if grep -q '"name": *"web"' "$work/source/CMakePresets.json"; then
    if ! command -v emcmake >/dev/null 2>&1 && ! command -v emcc >/dev/null 2>&1; then
        echo "release: missing tools: emcc (emscripten), for the web build" >&2
        exit 1
    fi
    echo "release: building the web page"
    maps="-ffile-prefix-map=$work/source=. -ffile-prefix-map=$work=build"
    if ! (cd "$work/source" &&
        CFLAGS="$maps" CXXFLAGS="$maps" cmake --preset web -DZQ_BUILD_TESTS=OFF \
            -DZQ_HOST_TOOLS_DIR= >"$work/build/web-configure.log" &&
        cmake --build --preset web >"$work/build/web-build.log"); then
        echo "release: the web build failed; its logs:" >&2
        tail -n 30 "$work"/build/web-*.log >&2
        exit 1
    fi
    web="$work/zip/zephyrquill-$version-web"
    release_web_folder "$work/source" "$work/source/build-web" "$web" || exit 1
    release_zip "$web" "$work/artifacts/zephyrquill-$version-web.zip"
else
    echo "release: no web preset in this source: no web zip"
fi

(cd "$work/artifacts" && sha256sum -- * >SHA256SUMS)

# Into the output folder only now, each file under a temporary name first.
for file in "$work/artifacts"/*; do
    name=$(basename "$file")
    cp "$file" "$out/.$name.partial"
    mv -f "$out/.$name.partial" "$out/$name"
done
echo "release: in $out:"
for file in "$work/artifacts"/*; do
    name=$(basename "$file")
    printf '  %-36s %8s bytes  %s\n' "$name" "$(wc -c <"$out/$name")" \
        "$(sha256sum "$out/$name" | cut -d' ' -f1)"
done
