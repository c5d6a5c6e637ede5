# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the Wine scripts: a fresh, private Wine prefix in a temporary
# folder, removed again when the calling script exits.
#
# wine_env_setup creates it and exports WINEPREFIX and WINEDEBUG; the first
# Wine process of a fresh prefix spends a few seconds creating it, so that is
# done here once (wineboot), before anything is timed or waited for.

wine_env_cleanup() {
    if [ -n "${ZQ_WINEPREFIX_MADE:-}" ]; then
        WINEPREFIX="$ZQ_WINEPREFIX_MADE" wineserver -k >/dev/null 2>&1 || true
        rm -rf "$ZQ_WINEPREFIX_MADE"
        ZQ_WINEPREFIX_MADE=
    fi
}

wine_env_setup() {
    command -v wine >/dev/null || { echo "wine not found (scripts/install-deps.sh --wine)" >&2; return 1; }
    ZQ_WINEPREFIX_MADE=$(mktemp -d "${TMPDIR:-/tmp}/zq-wine.XXXXXX")
    export WINEPREFIX="$ZQ_WINEPREFIX_MADE"
    export WINEDEBUG=-all
    # No desktop integration, no Mono or Gecko installer prompts in a fresh prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
}
