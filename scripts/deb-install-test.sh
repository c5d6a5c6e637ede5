#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian package with apt into a new minimal Debian 12
# (scripts/fresh-install-test.sh) and runs tests/packaging/deb-check.sh inside it:
# the installed headless program on a script, the desktop program under
# Xvfb. Takes a minute or two; root only.
#
#   scripts/deb-install-test.sh [--user] zephyrquill_VERSION_amd64.deb
set -eu
here=$(cd "$(dirname "$0")" && pwd)
user=
if [ "${1:-}" = "--user" ]; then
    user=--user
    shift
fi
deb=${1:?usage: deb-install-test.sh [--user] zephyrquill_VERSION_amd64.deb}
[ -f "$deb" ] || { echo "deb-install-test: no such file: $deb" >&2; exit 2; }
# shellcheck disable=SC2086 # $user is one option or none
exec "$here/fresh-install-test.sh" $user --copy "$here/../tests/packaging/deb-check.sh" \
    --copy "$here/lib/xvfb.sh" --with xvfb --with x11-utils \
    "$deb" sh deb-check.sh
