#!/bin/sh
# SPDX-License-Identifier: MIT
# The release's checks that run with the tests: the .exe and the .deb built
# twice, from two copies of the tree in different folders at different
# times, must be byte for byte the same; lintian finds no error in the
# package; the menu entry passes desktop-file-validate and the software
# centres' entry appstreamcli validate; the Windows program's resources read
# back (tests/packaging/check-exe-resources.sh); the Windows zip holds the
# .exe, a README.txt and LICENSE with Windows line ends, the same bytes from
# both builds; the web zip (from build-web/, when the web page is built)
# holds the site, index.html first; and the web build configures without a
# CMake warning, as scripts/release.sh configures it.
#
#   scripts/package-checks.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in lintian desktop-file-validate appstreamcli dpkg-deb zip unzip i686-w64-mingw32-g++-posix wrestool; do
    command -v "$tool" >/dev/null || {
        echo "package-checks: $tool not found (scripts/install-deps.sh --test)" >&2
        exit 2
    }
done
# The packages built here are checked and thrown away. They name who makes
# them, when the caller says (ZQ_DEB_MAINTAINER, or DEBFULLNAME and
# DEBEMAIL); else an address that is no one's, which lintian rightly calls
# bogus: those findings (in the Maintainer field and the changelog) are
# then not counted.
lintian_skip=
if [ -z "${ZQ_DEB_MAINTAINER:-}" ] && { [ -z "${DEBFULLNAME:-}" ] || [ -z "${DEBEMAIL:-}" ]; }; then
    ZQ_DEB_MAINTAINER="Zephyrquill package checks <package-checks@invalid>"
    export ZQ_DEB_MAINTAINER
    lintian_skip="--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog"
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
version=$(scripts/project-version.sh)
deb=zephyrquill_${version}_amd64.deb
work=$(mktemp -d "${TMPDIR:-/tmp}/zq-package-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=""

# The files of the tree as they are now, committed or not (ignored ones left out).
copy_tree() {
    mkdir -p "$1"
    # shellcheck disable=SC2016 # the inner shell expands $f
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -xf - -C "$1"
}

for run in first second-run-elsewhere; do
    copy_tree "$work/$run/source"
    mkdir -p "$work/$run/build"
    echo "== release build: $run"
    if ! scripts/build-release.sh "$work/$run/source" "$work/$run/build"; then
        tail -n 30 "$work/$run/build"/*.log >&2
        echo "FAIL: the release build ($run)" >&2
        exit 1
    fi
    sleep 1
done
for artifact in zephyrquill.exe "$deb"; do
    if cmp "$work/first/build/$artifact" "$work/second-run-elsewhere/build/$artifact"; then
        echo "ok: $artifact reproducible ($(wc -c <"$work/first/build/$artifact") bytes," \
            "sha256 $(sha256sum <"$work/first/build/$artifact" | cut -c1-16)...)"
    else
        echo "FAIL: $artifact differs between two builds of the same tree" >&2
        failed="$failed reproducible-$artifact"
    fi
done

echo "== lintian $deb"
# Errors fail the check; warnings and notes are shown.
# shellcheck disable=SC2086 # one option and its value, or nothing
if lintian --fail-on error --display-info $lintian_skip "$work/first/build/$deb" >"$work/lintian.txt" 2>&1; then
    echo "ok: no lintian error"
else
    failed="$failed lintian"
fi
grep -v '^running with root privileges' "$work/lintian.txt" || true

dpkg-deb -x "$work/first/build/$deb" "$work/installed"
# No placeholder address anywhere in the package (the project has none of
# its own: what has no real value is left out).
if dpkg-deb -I "$work/first/build/$deb" control | grep -q 'example\.\(org\|com\|net\)' ||
    grep -rIl 'example\.\(org\|com\|net\)' "$work/installed" >&2; then
    echo "FAIL: the package names a placeholder address" >&2
    failed="$failed placeholder-address"
else
    echo "ok: no placeholder address in the package"
fi
# The classic window's entries and the deep explorer's window's.
for app_id in io.github.zephyrquill.Zephyrquill io.github.zephyrquill.ZephyrquillDeep; do
    echo "== desktop-file-validate $app_id"
    desktop-file-validate "$work/installed/usr/share/applications/$app_id.desktop" ||
        failed="$failed desktop-entry"
    grep -qx "StartupWMClass=$app_id" "$work/installed/usr/share/applications/$app_id.desktop" || {
        echo "FAIL: the menu entry's StartupWMClass is not $app_id" >&2
        failed="$failed desktop-entry-class"
    }

    echo "== appstreamcli validate $app_id"
    metainfo="$work/installed/usr/share/metainfo/$app_id.metainfo.xml"
    # Errors fail it by status; warnings are refused here too.
    if appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 &&
        ! grep -q '^[EW]:' "$work/appstream.txt"; then
        echo "ok: $(tail -n 1 "$work/appstream.txt")"
    else
        cat "$work/appstream.txt" >&2
        echo "FAIL: appstreamcli validate $app_id.metainfo.xml" >&2
        failed="$failed appstream"
    fi
done

echo "== the release zips"
# shellcheck source=scripts/lib/release-zips.sh
. scripts/lib/release-zips.sh
for run in first second-run-elsewhere; do
    release_win32_folder . "$work/$run/build/zephyrquill.exe" "$version" "$work/$run/zip/win32"
    release_zip "$work/$run/zip/win32" "$work/$run/win32.zip"
done
members() { unzip -Z1 "$1" | tr '\n' ' '; }
if [ "$(members "$work/first/win32.zip")" != "win32/LICENSE win32/README.txt win32/zephyrquill.exe " ]; then
    echo "FAIL: the Windows zip holds $(members "$work/first/win32.zip")" >&2
    failed="$failed win32-zip"
fi
cmp -s "$work/first/win32.zip" "$work/second-run-elsewhere/win32.zip" ||
    { echo "FAIL: the Windows zip differs between the two builds" >&2; failed="$failed win32-zip-reproducible"; }
readme=$work/first/zip/win32/README.txt
license=$work/first/zip/win32/LICENSE
crlf_only() { [ "$(grep -c "$(printf '\r')\$" "$1")" -eq "$(wc -l <"$1")" ]; }
title=$(head -n 1 "$readme" | tr -d '\r')
underline=$(sed -n 2p "$readme" | tr -d '\r')
if ! crlf_only "$readme" || [ "$title" != "Zephyrquill $version" ] || grep -q '^## ' "$readme" ||
    [ "$underline" != "$(printf '%s\n' "$title" | sed 's/./=/g')" ]; then
    echo "FAIL: README.txt is not the Windows readme with Windows line ends, the version and its underline" >&2
    failed="$failed win32-readme"
elif ! crlf_only "$license" || [ "$(tr -d '\r' <"$license" | cksum)" != "$(cksum <LICENSE)" ]; then
    echo "FAIL: the Windows zip's LICENSE is not LICENSE with Windows line ends" >&2
    failed="$failed win32-license"
else
    echo "ok: Windows zip: $(members "$work/first/win32.zip")(README.txt: $(wc -l <"$readme") lines," \
        "LICENSE: $(wc -l <"$license") lines, CRLF)"
fi
if [ -f build-web/site-files.txt ]; then
    release_web_folder . build-web "$work/zip/web" && release_zip "$work/zip/web" "$work/web.zip" ||
        { echo "FAIL: the web zip cannot be made" >&2; failed="$failed web-zip"; }
    for member in web/index.html web/page/main.js web/zephyrquill.js web/zephyrquill.wasm; do
        unzip -Z1 "$work/web.zip" | grep -qx "$member" || {
            echo "FAIL: the web zip has no $member: $(members "$work/web.zip")" >&2
            failed="$failed web-zip"
        }
    done
    echo "web zip: $(members "$work/web.zip")"
    if unzip -Z1 "$work/web.zip" | grep -q 'core_check\|Testing\|CMake'; then
        echo "FAIL: the web zip holds more than the site" >&2
        failed="$failed web-zip-extra"
    fi
else
    echo "package-checks: no build-web/ (cmake --preset web): the web zip is not checked"
fi
cmake --preset web -B "$work/web-configure" -DZQ_BUILD_TESTS=OFF -DZQ_HOST_TOOLS_DIR= \
    >/dev/null 2>"$work/web-configure.err" || true
if grep -q "CMake Warning" "$work/web-configure.err"; then
    cat "$work/web-configure.err" >&2
    echo "FAIL: the release's web build configures with a CMake warning" >&2
    failed="$failed web-configure"
else
    echo "ok: the release's web build configures without a warning"
fi

echo "== the Windows program's resources"
tests/packaging/check-exe-resources.sh "$work/first/build/zephyrquill.exe" || failed="$failed resources"

if [ -n "$failed" ]; then
    echo "package-checks: FAILED:$failed" >&2
    exit 1
fi
echo "package-checks: all passed"
