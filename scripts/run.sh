#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what the program needs, builds it and runs it.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
exec build/zephyrquill "$@"
