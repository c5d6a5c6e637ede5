#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the project version, set once in the root CMakeLists.txt.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(zephyrquill VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "project-version: no version in $root/CMakeLists.txt" >&2; exit 1; }
echo "$version"
