#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building and running need (no test toolchain), builds the
# programs and runs the window.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
exec build/zephyrquill "$@"
