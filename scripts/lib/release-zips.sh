# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by scripts/release.sh and scripts/package-checks.sh: the folders
# the release's zips hold, and the zips, the same bytes every time.
#
#   release_win32_folder SOURCE EXE VERSION FOLDER
#       zephyrquill.exe, README.txt for people on Windows (the version
#       filled in, the title's underline as long as the title) and LICENSE,
#       both with Windows line ends
#   release_web_folder SOURCE PAGE_FOLDER FOLDER
#       the site's files from PAGE_FOLDER (a web build), as its
#       site-files.txt lists them (index.html, the page's modules in page/,
#       the program, the icons, the service worker), README.md and LICENSE
#   release_zip FOLDER ZIP
#       a zip of FOLDER's files under the folder's name: members sorted,
#       every time set to SOURCE_DATE_EPOCH, no extra fields

release_win32_folder() {
    mkdir -p "$4"
    cp "$2" "$4/zephyrquill.exe"
    sed -e "s/@VERSION@/$3/g" "$1/packaging/windows-readme.txt" |
        awk 'NR == 2 && /^=+$/ { gsub(/./, "=", title); $0 = title } { title = $0; print }' |
        sed -e 's/$/\r/' >"$4/README.txt"
    sed -e 's/$/\r/' "$1/LICENSE" >"$4/LICENSE"
    chmod 0644 "$4"/*
    chmod 0755 "$4/zephyrquill.exe"
}

release_web_folder() {
    [ -s "$2/site-files.txt" ] || { echo "release: no site-files.txt in $2" >&2; return 1; }
    mkdir -p "$3"
    while IFS= read -r rw_file; do
        [ -n "$rw_file" ] || continue
        [ -f "$2/$rw_file" ] || { echo "release: the site's $rw_file is not in $2" >&2; return 1; }
        mkdir -p "$3/$(dirname "$rw_file")"
        cp "$2/$rw_file" "$3/$rw_file"
    done <"$2/site-files.txt"
    cp "$1/README.md" "$1/LICENSE" "$3/"
    find "$3" -type d -exec chmod 0755 {} +
    find "$3" -type f -exec chmod 0644 {} +
}

release_zip() {
    (
        cd "$(dirname "$1")"
        rz_name=$(basename "$1")
        find "$rz_name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
        find "$rz_name" -type f | sort | zip -X -D -9 -q "$2" -@
    )
}
