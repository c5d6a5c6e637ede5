#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a Debian package on a new minimal Debian 12 (scripts/lib/fresh-debian.sh)
# with apt, as a user would, and runs a check command inside: proof that the
# package names every package it needs and works once installed. Prints how
# long each step took; exits non-zero when the install or the check fails.
# Removes its mounts and folders whatever happens. Needs root.
#
#   scripts/fresh-install-test.sh [OPTIONS] PACKAGE.deb [CHECK...]
#
#   --user       install with sudo and run the check as a user, not as root
#   --copy FILE  copy FILE into the check's working folder (repeatable)
#   --with PKG   also install the Debian package PKG for the check (repeatable)
#   --xvfb       run the check on an Xvfb display of its own (xvfb-run -a)
#   --keep       keep the system (unmounted) for inspection
#
# CHECK is a command and its arguments, run inside in a folder that holds
# PACKAGE.deb and the copied files, with no standard input; without it only
# the install is checked. For shell syntax pass sh -c '...'. Example:
#
#   scripts/fresh-install-test.sh --copy tour.txt out/zephyrquill_1.0_amd64.deb \
#       sh -c 'zephyrquill-headless < tour.txt'
#   scripts/fresh-install-test.sh --xvfb --with xdotool out/zephyrquill_1.0_amd64.deb \
#       sh -c 'zephyrquill & sleep 5; xdotool search --name "^Zephyrquill 2a-3$"'
set -eu
# The whole script is read before any of it runs, so that editing it during
# a run (they take long) cannot change the run.
{
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/fresh-session.sh
. "$root/scripts/lib/fresh-session.sh"

usage() {
    echo "usage: scripts/fresh-install-test.sh [--user] [--copy FILE]... [--with PKG]... [--xvfb] [--keep] PACKAGE.deb [CHECK...]" >&2
    exit 2
}

xvfb=
copies=
extra=
while [ $# -gt 0 ]; do
    case "$1" in
    --user) as_user=1 ;;
    --keep) keep=1 ;;
    --xvfb) xvfb=1 ;;
    --copy)
        [ $# -ge 2 ] && [ -f "$2" ] || { echo "fresh-install-test: --copy needs an existing file" >&2; usage; }
        copies="$copies
$2"
        shift
        ;;
    --with)
        [ $# -ge 2 ] || usage
        extra="$extra $2"
        shift
        ;;
    -h | --help)
        sed -n '2,/^set -eu/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
        exit 0
        ;;
    -*) usage ;;
    *) break ;;
    esac
    shift
done
[ $# -ge 1 ] || usage
package=$1
shift
case "$package" in
*.deb) ;;
*)
    echo "fresh-install-test: '$package' is not a .deb file" >&2
    exit 2
    ;;
esac
[ -f "$package" ] || {
    echo "fresh-install-test: no such file: $package" >&2
    exit 2
}
dpkg-deb --info "$package" >/dev/null || {
    echo "fresh-install-test: $package is not a Debian package" >&2
    exit 2
}
[ -z "$xvfb" ] || extra="$extra xvfb xauth"

fresh_session_begin fresh-install-test

start=$(now)
fresh_debian_step fresh_debian_create "$system"
took "debootstrap" $(($(now) - start))
[ -z "$as_user" ] || fresh_debian_add_user "$system" "$user"

# The check's folder: the package and the copied files, readable by anyone.
work=/tmp/fresh-install
mkdir -p "$system$work"
cp "$package" "$system$work/"
deb=$(basename "$package")
printf '%s\n' "$copies" | while IFS= read -r f; do
    [ -z "$f" ] || cp "$f" "$system$work/"
done
chmod -R a+rX "$system$work"
[ -z "$as_user" ] || chroot "$system" chown -R "$user:" "$work"

say "installing $deb with apt"
start=$(now)
# shellcheck disable=SC2016 # expanded inside
fresh_debian_step inside sh -c 'set -e
    as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q "$@"' sh "$work/$deb" </dev/null
took "install" $(($(now) - start))
name=$(dpkg-deb --field "$package" Package)
fresh_debian_run "$system" dpkg-query -W -f '${Package} ${Version} ${Status}\n' "$name"

if [ -n "$extra" ]; then
    say "installing what the check needs:$extra"
    # shellcheck disable=SC2086 # one word per package
    fresh_debian_run "$system" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $extra </dev/null >/dev/null
fi

if [ $# -gt 0 ]; then
    say "check: $*"
    start=$(now)
    if [ -n "$xvfb" ]; then
        set -- xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
    fi
    # shellcheck disable=SC2016 # expanded inside
    if ! fresh_debian_step inside sh -c 'cd "$0" && exec "$@"' "$work" "$@" </dev/null; then
        took "check (FAILED)" $(($(now) - start))
        exit 1
    fi
    took "check" $(($(now) - start))
fi
exit
}
