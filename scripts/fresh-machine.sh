#!/bin/sh
# SPDX-License-Identifier: MIT
# Tries the README's two commands as a new user would, on a new minimal
# Debian 12: bootstraps one (scripts/lib/fresh-debian.sh: debootstrap
# --variant=minbase with git added, from this machine's package mirror),
# clones this checkout's current commit into it with its git, runs the test
# command there the way CI does (CI=true bash .ci/run, no standard input),
# then scripts/run.sh on an Xvfb display inside until the window
# "Zephyrquill 2a-3" shows, and presses Q (the program must exit 0). Prints
# how long each step took; exits non-zero when any step fails. Removes its
# mounts and folders whatever happens. Needs root (debootstrap, chroot) and
# takes long: it is not part of .ci/run.
#
#   scripts/fresh-machine.sh [--user] [--keep] [--skip-test]
#
#   --user       run both commands as a new user with passwordless sudo
#                instead of root
#   --keep       keep the system (unmounted) for inspection; the last lines
#                say where and how to enter it
#   --skip-test  only scripts/run.sh (a quick check of the install step)
#
# Only committed work is tried. The system goes into a new folder under
# $TMPDIR (default /var/tmp); ZQ_FRESH_DEBIAN_CACHE (see scripts/lib/fresh-debian.sh)
# reuses one bootstrap between runs while developing, and ZQ_FUZZ_SECONDS
# shortens the fuzzing run (scripts/test.sh); neither belongs in a proof run.
set -eu
# The whole script is read before any of it runs, so that editing it during
# a run (they take long) cannot change the run.
{
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/fresh-session.sh
. "$root/scripts/lib/fresh-session.sh"

skip_test=
for arg in "$@"; do
    case "$arg" in
    --user) as_user=1 ;;
    --keep) keep=1 ;;
    --skip-test) skip_test=1 ;;
    -h | --help)
        sed -n '2,/^set -eu/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "fresh-machine: unknown option '$arg' (--user, --keep, --skip-test)" >&2
        exit 2
        ;;
    esac
done
commit=$(git -C "$root" rev-parse HEAD)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "fresh-machine: uncommitted changes are not tried, only commit $commit" >&2
fi

fresh_session_begin fresh-machine

mode=root
[ -z "$as_user" ] || mode="a user with sudo"
say "commit $commit, as $mode, in $system"
start=$(now)
fresh_debian_step fresh_debian_create "$system"
took "debootstrap${ZQ_FRESH_DEBIAN_CACHE:+ (or the cached one)}" $(($(now) - start))

home=/root
if [ -n "$as_user" ]; then
    fresh_debian_add_user "$system" "$user"
    home=/home/$user
fi

# The commit travels as a git bundle and the system's own git clones it.
git -C "$root" bundle create "$system/tmp/zephyrquill.bundle" HEAD 2>/dev/null
chmod 0644 "$system/tmp/zephyrquill.bundle"
inside sh -c 'cd && git clone -q --no-checkout /tmp/zephyrquill.bundle zephyrquill &&
    git -C zephyrquill -c advice.detachedHead=false checkout -q "$1"' sh "$commit"
say "cloned into $home/zephyrquill"

if [ -z "$skip_test" ]; then
    say "running the test command: CI=true bash .ci/run"
    start=$(now)
    # ZQ_FUZZ_SECONDS, when set here, shortens the fuzzing run: for trying
    # this script, never for the proof.
    if ! fresh_debian_step inside env ${ZQ_FUZZ_SECONDS:+ZQ_FUZZ_SECONDS="$ZQ_FUZZ_SECONDS"} \
        sh -c 'cd ~/zephyrquill && CI=true exec bash .ci/run' </dev/null; then
        took "test command (FAILED)" $(($(now) - start))
        exit 1
    fi
    took "test command" $(($(now) - start))
fi

# The window check, inside the clone: tests/programs/fresh-window-check.sh.
say "running scripts/run.sh under Xvfb"
start=$(now)
inside sh -c 'cd ~/zephyrquill && exec tests/programs/fresh-window-check.sh' </dev/null 2>&1 | tee "$system/tmp/zq-window-check.log" &
job=$!
wait "$job" || true
job=
window_line=$(grep '^window shown after:' "$system/tmp/zq-window-check.log") || {
    took "run.sh (FAILED)" $(($(now) - start))
    exit 1
}
install_line=$(grep '^install-deps before Xvfb:' "$system/tmp/zq-window-check.log")
took "install-deps before Xvfb" "$(echo "$install_line" | tr -dc 0-9)"
took "run.sh until the window showed" "$(echo "$window_line" | tr -dc 0-9)"
grep -q '^the program ended with status 0 on Q' "$system/tmp/zq-window-check.log" || exit 1
exit
}
