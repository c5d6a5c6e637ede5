#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian package with apt into a new minimal Debian 12
# (debootstrap --variant=minbase, from the mirror this machine uses) and runs
# scripts/deb-check.sh inside it. Takes minutes; root only.
#
#   scripts/deb-install-test.sh zephyrquill_VERSION_amd64.deb
set -eu
deb=${1:?usage: deb-install-test.sh zephyrquill_VERSION_amd64.deb}
[ -f "$deb" ] || { echo "deb-install-test: no such file: $deb" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "deb-install-test: debootstrap and chroot need root" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "deb-install-test: debootstrap not found" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
suite=bookworm

# The first archive of this machine's sources that serves the release itself.
mirror=$(awk -v suite="$suite" '
    BEGIN { RS = ""; FS = "\n" }
    {
        uri = ""; ok = 0
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
            if ($i ~ /^Suites:/) { n = split($i, w, /[ \t]+/); for (j = 2; j <= n; j++) if (w[j] == suite) ok = 1 }
        }
        if (ok && uri != "") { print uri; exit }
    }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

root=$(mktemp -d /var/tmp/zq-deb-install.XXXXXX)
cleanup() {
    for point in dev/pts dev sys proc; do
        umount -l "$root/$point" 2>/dev/null || true
    done
    # Only when nothing is mounted there any more.
    if ! grep -q " $root/" /proc/mounts; then
        rm -rf "$root"
    else
        echo "deb-install-test: $root still has mounts; left in place" >&2
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
chmod 0755 "$root"

echo "deb-install-test: debootstrap $suite from $mirror"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
    tail -n 20 "$root.log" >&2
    rm -f "$root.log"
    exit 1
}
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp "$deb" "$root/tmp/"
cp "$here/deb-check.sh" "$root/tmp/"
name=$(basename "$deb")

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
in_root apt-get update -q
in_root apt-get install -y -q --no-install-recommends "/tmp/$name" xvfb x11-utils
in_root sh /tmp/deb-check.sh
