# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by scripts/release.sh and scripts/package-checks.sh: the folders
# the release's zips hold, and the zips, the same bytes every time.
#
#   release_win32_folder SOURCE EXE VERSION FOLDER
#       zephyrquill.exe, README.txt for people on Windows (Windows line
#       ends, the version filled in) and LICENSE
#   release_web_folder SOURCE PAGE_FOLDER FOLDER
#       the page's files from PAGE_FOLDER (a web build), index.html (the
#       build's own, else packaging/web-index.html, which opens the page),
#       README.md and LICENSE
#   release_zip FOLDER ZIP
#       a zip of FOLDER's files under the folder's name: members sorted,
#       every time set to SOURCE_DATE_EPOCH, no extra fields

release_win32_folder() {
    mkdir -p "$4"
    cp "$2" "$4/zephyrquill.exe"
    sed -e "s/@VERSION@/$3/g" -e 's/$/\r/' "$1/packaging/windows-readme.txt" >"$4/README.txt"
    cp "$1/LICENSE" "$4/"
    chmod 0644 "$4"/*
    chmod 0755 "$4/zephyrquill.exe"
}

release_web_folder() {
    mkdir -p "$3"
    for rw_file in "$2"/zephyrquill.*; do
        case $rw_file in
        *.html | *.js | *.wasm | *.data) cp "$rw_file" "$3/" ;;
        esac
    done
    [ -n "$(ls "$3")" ] || { echo "release: no page in $2" >&2; return 1; }
    if [ -f "$2/index.html" ]; then
        cp "$2/index.html" "$3/"
    else
        cp "$1/packaging/web-index.html" "$3/index.html"
    fi
    cp "$1/README.md" "$1/LICENSE" "$3/"
    chmod 0644 "$3"/*
}

release_zip() {
    (
        cd "$(dirname "$1")"
        rz_name=$(basename "$1")
        find "$rz_name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
        find "$rz_name" -type f | sort | zip -X -D -9 -q "$2" -@
    )
}
