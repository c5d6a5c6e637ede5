#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what the program needs, builds it and runs it.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/zephyrquill "$@"
