#!/bin/sh
# SPDX-License-Identifier: MIT
# Reads the resources back from the built Windows program and checks what
# Explorer shows: an application icon with 16, 32, 48 and 256 pixel images,
# and a version block naming the product, its description, the project's
# version and the copyright.
#
#   tests/packaging/check-exe-resources.sh build/windows-i686/zephyrquill.exe
set -eu
exe=${1:?usage: check-exe-resources.sh path/to/zephyrquill.exe}
for tool in wrestool icotool iconv; do
    command -v "$tool" >/dev/null || { echo "$tool not found (Debian: icoutils, libc-bin)" >&2; exit 2; }
done
version=$("$(dirname "$0")/../../scripts/project-version.sh")
work=$(mktemp -d "${TMPDIR:-/tmp}/zq-resources.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $exe: $*" >&2; failed=1; }

wrestool -x -t14 "$exe" >"$work/icon.ico" 2>"$work/err" || true
sizes=$(icotool -l "$work/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32.*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 32x32 48x48 256x256 " ] || fail "icon sizes (32-bit) are '$sizes', not 16, 32, 48, 256"

# The version block's strings are UTF-16: one printable run a line, each
# name followed by its value.
wrestool -x --raw -t16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
    tr -c '[:print:]' '\n' | grep -v '^.\{0,1\}$' >"$work/version.txt" || true
value() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' "$work/version.txt"; }
[ "$(value ProductName)" = "Zephyrquill" ] || fail "ProductName is '$(value ProductName)'"
[ -n "$(value FileDescription)" ] || fail "no FileDescription"
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion is '$(value FileVersion)', not $version"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion is '$(value ProductVersion)', not $version"
case $(value LegalCopyright) in
*"The Zephyrquill developers"*) ;;
*) fail "LegalCopyright is '$(value LegalCopyright)'" ;;
esac
[ "$failed" -eq 0 ] || exit 1
echo "ok: icon $sizes; Zephyrquill $version, \"$(value FileDescription)\""
