#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/wasm-mpfr.sh DIR
# MPFR and GMP for WebAssembly, from Debian's own source packages of the
# versions installed as libmpfr-dev and libgmp-dev (the native deep engine's),
# built with Debian's emscripten into DIR/prefix (include/, lib/). The web
# build calls it (cmake/wasm_mpfr.cmake); it does nothing while DIR/prefix
# holds the libraries of those versions. The sources come through apt with a list and a state of
# their own (DIR/apt), so the system's sources are left as they are; apt
# checks them against Debian's signed index, dpkg-source against the .dsc.
# The same sources give the same bytes: no dates, no paths (the folder is
# mapped to "."), no debug info in the objects, and llvm-ar writes its
# archives without times.
set -eu
dir=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$dir/prefix

# Source package and version of an installed binary package.
source_of() {
    dpkg-query -W -f '${source:Package}=${source:Version}' "$1"
}
gmp=$(source_of libgmp-dev)
mpfr=$(source_of libmpfr-dev)
stamp="$gmp $mpfr"
if [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/lib/libgmp.a" ] &&
    [ "$(cat "$prefix/versions" 2>/dev/null)" = "$stamp" ]; then
    exit 0
fi
echo "wasm-mpfr: building $gmp and $mpfr for WebAssembly in $dir"

apt=$dir/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
echo 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main' \
    > "$apt/sources.list"
apt_private() {
    apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o Debug::NoLocking=1 "$@"
}
src=$dir/src
mkdir -p "$src"
if ! ls "$src"/gmp_*.dsc "$src"/mpfr4_*.dsc > /dev/null 2>&1; then
    apt_private update > /dev/null
    (cd "$src" && apt_private source --download-only "$gmp" "$mpfr")
fi
rm -rf "$src/gmp" "$src/mpfr"
dpkg-source --no-check -x "$src"/gmp_*.dsc "$src/gmp" > /dev/null
dpkg-source --no-check -x "$src"/mpfr4_*.dsc "$src/mpfr" > /dev/null
# Debian's GMP has no manual (doc/ is not free): its patch takes doc/ out of
# configure.ac and Makefile.am, and its build regenerates the rest with
# autoreconf. The same two lines out of the generated files instead, and the
# generated files made newer than their sources so make never regenerates.
sed -i 's| doc/Makefile | |' "$src/gmp/configure"
sed -i 's|^\(SUBDIRS = .*\) doc$|\1|' "$src/gmp/Makefile.in"
for tree in "$src/gmp" "$src/mpfr"; do
    find "$tree" -exec touch -h -d @1 {} +
    find "$tree" -name aclocal.m4 -exec touch -d @2 {} +
    find "$tree" \( -name configure -o -name Makefile.in -o -name config.in \) -exec touch -d @3 {} +
done
# The checksums of every file against its .dsc (dpkg-source --no-check
# skips only the signature, which apt has checked through the index).
for dsc in "$src"/gmp_*.dsc "$src"/mpfr4_*.dsc; do
    awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $1 "  " $3 }' "$dsc" |
        (cd "$src" && sha256sum -c --quiet -)
done

export SOURCE_DATE_EPOCH=0
# emcc runs its JavaScript tools with node, which needs the modules Debian
# keeps in /usr/share/nodejs.
export NODE_PATH=/usr/share/nodejs
# WebAssembly's own C: no assembly, static only, optimised, no debug info.
flags="-O2 -ffp-contract=off -ffile-prefix-map=$dir=."
build() {
    name=$1
    shift
    rm -rf "$dir/build-$name"
    mkdir -p "$dir/build-$name"
    (cd "$dir/build-$name" &&
        CFLAGS="$flags" emconfigure "$src/$name/configure" --host=none --prefix="$prefix" \
            --disable-shared --enable-static "$@" > configure.log 2>&1 &&
        emmake make -j"${ZQ_JOBS:-8}" > make.log 2>&1 &&
        emmake make install > install.log 2>&1) || {
        echo "wasm-mpfr: building $name failed; its logs are in $dir/build-$name" >&2
        exit 1
    }
}
rm -rf "$prefix"
CC_FOR_BUILD=gcc build gmp --disable-assembly --disable-cxx
build mpfr --with-gmp="$prefix" --disable-thread-safe --disable-decimal-float --disable-float128
rm -rf "$prefix/share" "$prefix/lib"/*.la "$prefix/lib/pkgconfig"
echo "$stamp" > "$prefix/versions"
