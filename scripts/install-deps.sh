#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages Zephyrquill needs, from one list whose first
# column says what each package is for:
#
#   scripts/install-deps.sh          what building and running need (run)
#   scripts/install-deps.sh --wine   and the 32-bit Windows build with its
#                                    tests under Wine (wine)
#   scripts/install-deps.sh --test   and everything every test needs (wine,
#                                    test), with the page's audits from npm
#
# scripts/run.sh installs the first, scripts/test.sh the last. Does nothing
# when all of it is there already. scripts/fresh-machine.sh proves the lists
# complete on a new minimal Debian 12.
set -eu
cd "$(dirname "$0")/.."

groups=run
case "${1:-}" in
"") ;;
--wine) groups="run wine" ;;
--test) groups="run wine test" ;;
*)
    echo "install-deps: unknown option '$1' (--wine, --test)" >&2
    exit 2
    ;;
esac

# GROUPS PACKAGE, one a line; a package some groups share names them all.
list="
run            build-essential      the compilers
run,wine       cmake
run,wine       ninja-build
run            pkg-config
run,wine       libsdl2-dev          the desktop window (and the icon the cross build needs)
run            libsdl2-ttf-dev      the desktop's message box: text
run            libfontconfig-dev    the message box's font, found
run            fonts-dejavu-core    the message box's font
run            libx11-dev           the window's X11 details
run,wine       zlib1g-dev           PNG pictures and the icons (deflated by zlib)
run            libisal-dev          large PNGs: their detailed pieces deflated by ISA-L's igzip
run,wine       libpng-dev           PNGs read back by the tests
run            libavformat-dev      videos: WebM and MP4 (libvpx, libx264 come with them)
run            libavcodec-dev
run            libswscale-dev
run            libavutil-dev
run            libmpfr-dev          the deep engine's reference orbits (zephyrquill-deep)
run            libgmp-dev           MPFR's integers
wine           g++                  the native half of the Windows comparison
wine           g++-mingw-w64-i686   the cross compiler
wine           googletest           the sources the cross build compiles GoogleTest from
wine           wine                 wine, wineboot, wineserver
wine           wine32:i386          runs the 32-bit program (adds the i386 architecture)
wine           imagemagick          the Windows window's pictures compared
test,wine      icoutils             the .exe's resources read back (wrestool)
test,wine      xvfb                 the desktop tests' virtual X server
test,wine      xdotool
test           xclip                the deep window's clipboard, read by its test
test           libgtest-dev         the unit tests
test           libgmock-dev
test           libbenchmark-dev     the benchmarks
test           clang                the fuzz target (libFuzzer)
test           libclang-rt-dev
test           clang-format         the formatting check
test           x11-utils            xwininfo, xprop
test           xfonts-base          the X core fonts SDL's own message box needs
test           openbox              a window manager for the desktop tests
test           python3
test           python3-pil          pictures read back
test           ffmpeg               videos read back (ffprobe, the decoders)
test           emscripten           the web page (brings Debian's nodejs)
test           chromium             the browser test and the page's audits
test           chromium-driver
test           python3-selenium
test           npm                  the audits' Lighthouse and axe-core, below
test           dpkg-dev             the release artifacts and their checks; dpkg-source unpacks
test           xz-utils             the web build's MPFR and GMP sources (scripts/wasm-mpfr.sh)
test           lintian
test           desktop-file-utils
test           appstream            appstreamcli
test           zip
test           unzip
test           debootstrap          the new-machine checks
"
# The packages of the wanted groups; with "plain", those installed without
# their recommended packages, with "wine" the Windows toolchain's own, whose
# recommended packages (fonts for Wine's message box text, the X extensions
# its display driver uses) come with them.
selected() {
    printf '%s\n' "$list" | awk -v want="$groups" -v kind="$1" '
        BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) wanted[w[i]] = 1 }
        NF >= 2 && (($1 == "wine") == (kind == "wine")) {
            m = split($1, g, ",")
            for (i = 1; i <= m; i++) if (g[i] in wanted) { print $2; break }
        }'
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of "$@" not installed yet. npm is taken as there when the
# node already installed brings its own.
missing() {
    for p in "$@"; do
        [ "$p" != npm ] || ! command -v npm >/dev/null 2>&1 || continue
        dpkg -s "$p" >/dev/null 2>&1 || printf ' %s' "$p"
    done
}

# shellcheck disable=SC2046 # one word per package
plain=$(missing $(selected plain))
# shellcheck disable=SC2046
wine=$(missing $(selected wine))
if [ -n "$plain$wine" ]; then
    case "$wine" in
    *:i386*)
        dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
        ;;
    esac
    # Waits for another install's lock instead of failing. The variable goes
    # through env so that sudo, which clears the environment, passes it on.
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q
    # shellcheck disable=SC2086 # one word per package
    [ -z "$plain" ] || as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $plain
    # shellcheck disable=SC2086
    [ -z "$wine" ] || as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q $wine
fi

case " $groups " in
*" test "*)
    # The page's audits: Lighthouse and axe-core at the versions that
    # tests/web/audit/package-lock.json pins, into tests/web/audit/node_modules.
    # No install scripts run; they drive Debian's chromium, never a browser of
    # their own.
    audit=tests/web/audit
    if [ ! -f "$audit/node_modules/.package-lock.json" ] ||
        [ "$audit/package-lock.json" -nt "$audit/node_modules/.package-lock.json" ]; then
        (cd "$audit" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
    ;;
esac
