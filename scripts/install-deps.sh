#!/bin/sh
# Installs the Debian packages the build and the tests need.
# Usage: scripts/install-deps.sh [--wine]   (--wine adds the Windows cross
# compiler and Wine for the 32-bit Windows tests)
set -eu

packages="build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q $missing
fi
