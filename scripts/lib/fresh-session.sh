# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the scripts that try something on a new minimal Debian 12
# (scripts/fresh-machine.sh, scripts/fresh-install-test.sh): the frame of
# such a run around scripts/lib/fresh-debian.sh. Root only.
#
#   . scripts/lib/fresh-session.sh
#   fresh_session_begin NAME      # root checked, debootstrap at hand, a new
#                                 # folder in $system, clean-up on exit
#   say TEXT...                   # "NAME: TEXT"
#   now                           # the time in seconds
#   inside CMD...                 # CMD in the system, as root, or as $user
#                                 # when $as_user is set
#   took STEP SECONDS             # a line now and in the summary
#
# The caller sets as_user (empty, or 1 for a user with sudo, named $user)
# and keep (1: the system is kept, unmounted, for inspection) before the
# end of the run. The exit status is the run's; the summary of the steps'
# times and "passed" or "FAILED" end the output. Long steps run through
# fresh_debian_step, so a signal ends the run at once and its clean-up ends
# what the step left running.
fresh_session_lib=$(cd "$(dirname "$0")" && pwd)/lib
# shellcheck source=scripts/lib/fresh-debian.sh
. "$fresh_session_lib/fresh-debian.sh"

as_user=
keep=
user=zq
fresh_session_name=fresh
fresh_session_timings=""
job= # the step running in the background, if any

say() {
    echo "$fresh_session_name: $*"
}

now() {
    date +%s
}

fresh_session_begin() {
    fresh_session_name=$1
    [ "$(id -u)" -eq 0 ] || {
        echo "$fresh_session_name: needs root (debootstrap and chroot)" >&2
        exit 2
    }
    if ! command -v debootstrap >/dev/null; then
        apt-get -o DPkg::Lock::Timeout=600 update -q
        apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends debootstrap
    fi
    system=$(mktemp -d "${TMPDIR:-/var/tmp}/zq-$fresh_session_name.XXXXXX")
    trap fresh_session_finish EXIT
    fresh_debian_exit_on_signals
}

fresh_session_finish() {
    status=$?
    set +e # clean up as far as possible, whatever fails
    trap - EXIT INT TERM HUP
    [ -z "$job" ] || fresh_debian_end_tree "$job"
    if [ -n "$keep" ]; then
        fresh_debian_unmount "$system" || status=1
        say "kept the system in $system; enter it with:"
        say "  . scripts/lib/fresh-debian.sh; fresh_debian_mount $system; fresh_debian_run $system bash"
        say "  (and fresh_debian_cleanup $system to remove it)"
    else
        fresh_debian_cleanup "$system" || status=1
    fi
    [ -z "$fresh_session_timings" ] || printf '%s' "$fresh_session_timings"
    if [ "$status" -eq 0 ]; then
        say "passed"
    else
        say "FAILED (status $status)"
    fi
    exit "$status"
}

inside() {
    if [ -n "$as_user" ]; then
        fresh_debian_run_as_user "$system" "$user" "$@"
    else
        fresh_debian_run "$system" "$@"
    fi
}

took() {
    fresh_session_line=$(printf '%s: %-36s %5d s\n' "$fresh_session_name" "$1" "$2")
    echo "$fresh_session_line"
    fresh_session_timings="$fresh_session_timings$fresh_session_line
"
}
