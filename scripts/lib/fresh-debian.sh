# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the scripts that try the project on a new machine: a new minimal
# Debian 12 (debootstrap --variant=minbase, with git and ca-certificates
# added) in a folder, commands run inside it, and its removal. Root only.
#
#   . scripts/fresh-debian.sh
#   fresh_debian_create DIR              # new system, mounted and ready
#   fresh_debian_run DIR CMD...          # CMD inside, as root
#   fresh_debian_run_as_user DIR USER CMD...   # CMD inside, as USER (passwordless sudo)
#   fresh_debian_cleanup DIR             # unmount, end what still runs there, remove DIR
#   fresh_debian_unmount DIR             # the same but keeps DIR (fresh_debian_mount mounts again)
#
# Packages come from the mirror this machine's apt uses, read from
# /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list; the new system
# gets the same sources (bookworm, bookworm-updates, bookworm-security), the
# apt settings that decide whether those can be read (date checks, proxies,
# index languages), and this machine's resolv.conf and hosts.
#
# ZQ_FRESH_DEBIAN_CACHE=FILE.tar, for repeated runs while developing: the bare
# debootstrap result is unpacked from FILE.tar when it exists and saved there
# when it does not. Without it every run bootstraps a new system.
#
# Commands run with a clean environment: HOME, PATH, LANG=C.UTF-8, CI=true,
# and TERM when set; standard input and output are the caller's.

FRESH_DEBIAN_SUITE=bookworm
# The search paths Debian gives root and other users.
FRESH_DEBIAN_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
FRESH_DEBIAN_USER_PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

fresh_debian_say() {
    echo "fresh-debian: $*" >&2
}

# The folder as an absolute path without a trailing slash; refuses the root
# folder, relative tricks and names with white space (mount tables escape it).
fresh_debian_dir() {
    case "$1" in
    "" | / | *[[:space:]]*)
        fresh_debian_say "unusable folder '$1'"
        return 1
        ;;
    esac
    if [ -d "$1" ]; then
        (cd "$1" && pwd -P)
    else
        case "$1" in
        /*) printf '%s\n' "${1%/}" ;;
        *) printf '%s/%s\n' "$(pwd -P)" "${1%/}" ;;
        esac
    fi
}

# The source files apt reads on this machine that name the Debian release.
fresh_debian_source_files() {
    for fd_f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$fd_f" ] && grep -q "$FRESH_DEBIAN_SUITE" "$fd_f" && printf '%s\n' "$fd_f"
    done
    return 0
}

# The first archive URI that serves the release itself (not -updates or
# -security), from one-line or deb822 source files.
fresh_debian_mirror() {
    for fd_f in $(fresh_debian_source_files); do
        case "$fd_f" in
        *.sources)
            awk -v suite="$FRESH_DEBIAN_SUITE" '
                BEGIN { RS = ""; FS = "\n" }
                {
                    uri = ""; ok = 0; deb = 0
                    for (i = 1; i <= NF; i++) {
                        line = $i
                        if (line ~ /^[ \t]*#/) continue
                        if (line ~ /^Types:/ && line ~ /[ \t]deb([ \t]|$)/) deb = 1
                        if (line ~ /^URIs:/) { split(line, w, /[ \t]+/); uri = w[2] }
                        if (line ~ /^Suites:/) {
                            n = split(line, w, /[ \t]+/)
                            for (j = 2; j <= n; j++) if (w[j] == suite) ok = 1
                        }
                    }
                    if (deb && ok && uri != "") { print uri; exit }
                }' "$fd_f"
            ;;
        *)
            sed -e 's/\[[^]]*\]//' "$fd_f" | awk -v suite="$FRESH_DEBIAN_SUITE" \
                '$1 == "deb" && $3 == suite { print $2; exit }'
            ;;
        esac
    done | head -n 1
}

# apt settings of this machine that decide whether the archive can be read
# at all, in apt.conf syntax.
fresh_debian_apt_settings() {
    apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|Max-ValidTime|Languages|GzipIndexes|Retries|(http|https|ftp)::Proxy)'
}

# Mounts what programs inside expect of a running system: /proc, /sys, /dev
# with its pseudo terminals, and a shared-memory folder of its own (X
# servers, Wine and browsers use it). Mounting twice does nothing.
fresh_debian_mount() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    fresh_debian_mounted "$fd_dir" && return 0
    mount -t proc proc "$fd_dir/proc" &&
        mount -t sysfs sysfs "$fd_dir/sys" &&
        mount --bind /dev "$fd_dir/dev" &&
        mount --bind /dev/pts "$fd_dir/dev/pts" &&
        mount -t tmpfs -o mode=1777,nosuid,nodev shm "$fd_dir/dev/shm"
}

# Succeeds when something is mounted on or under the folder.
fresh_debian_mounted() {
    [ -n "$(fresh_debian_mounts "$1")" ]
}

# Mount points on or under the folder, deepest first.
fresh_debian_mounts() {
    awk -v d="$1" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/mounts | sort -ru
}

# Creates a new minimal Debian 12 in DIR (which must not exist or be empty),
# mounted and ready for fresh_debian_run.
fresh_debian_create() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    [ "$(id -u)" -eq 0 ] || {
        fresh_debian_say "debootstrap and chroot need root"
        return 1
    }
    if [ -d "$fd_dir" ] && [ -n "$(ls -A "$fd_dir")" ]; then
        fresh_debian_say "$fd_dir is not empty"
        return 1
    fi
    fd_mirror=$(fresh_debian_mirror)
    [ -n "$fd_mirror" ] || {
        fresh_debian_say "no '$FRESH_DEBIAN_SUITE' archive in this machine's apt sources"
        return 1
    }
    mkdir -p "$fd_dir"
    # The new system's root folder: a folder from mktemp is 0700, which would
    # shut every user but root out of the whole system.
    chmod 0755 "$fd_dir"
    fd_cache=${ZQ_FRESH_DEBIAN_CACHE:-}
    if [ -n "$fd_cache" ] && [ -s "$fd_cache" ]; then
        fresh_debian_say "unpacking the cached bootstrap $fd_cache"
        tar -xpf "$fd_cache" -C "$fd_dir" || return 1
    else
        command -v debootstrap >/dev/null || {
            fresh_debian_say "debootstrap not found (apt-get install debootstrap)"
            return 1
        }
        # debootstrap downloads with wget, which reads the proxy from the environment.
        fd_proxy=$(apt-config dump | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p' | head -n 1)
        fresh_debian_say "debootstrap --variant=minbase $FRESH_DEBIAN_SUITE from $fd_mirror"
        if ! env ${fd_proxy:+http_proxy="$fd_proxy"} debootstrap --variant=minbase \
            --include=git,ca-certificates "$FRESH_DEBIAN_SUITE" "$fd_dir" "$fd_mirror" >"$fd_dir/.debootstrap.out" 2>&1; then
            tail -n 30 "$fd_dir/.debootstrap.out" >&2
            [ ! -f "$fd_dir/debootstrap/debootstrap.log" ] || tail -n 30 "$fd_dir/debootstrap/debootstrap.log" >&2
            fresh_debian_say "debootstrap failed"
            return 1
        fi
        rm -f "$fd_dir/.debootstrap.out"
        if [ -n "$fd_cache" ]; then
            fresh_debian_say "saving the bootstrap to $fd_cache"
            tar -cpf "$fd_cache.part" -C "$fd_dir" . && mv "$fd_cache.part" "$fd_cache" || return 1
        fi
    fi

    # The same sources and archive settings as this machine.
    rm -f "$fd_dir/etc/apt/sources.list"
    for fd_f in $(fresh_debian_source_files); do
        case "$fd_f" in
        */sources.list) cp "$fd_f" "$fd_dir/etc/apt/sources.list" ;;
        *) cp "$fd_f" "$fd_dir/etc/apt/sources.list.d/" ;;
        esac
    done
    fresh_debian_apt_settings >"$fd_dir/etc/apt/apt.conf.d/99fresh-debian-host"
    cp /etc/resolv.conf "$fd_dir/etc/resolv.conf"
    cp /etc/hosts "$fd_dir/etc/hosts"
    chmod 1777 "$fd_dir/tmp"
    fresh_debian_mount "$fd_dir"
    fresh_debian_certificates "$fd_dir"
}

# The certificate authorities this machine adds to Debian's own (those in
# /usr/local/share/ca-certificates, a proxy's for instance), and npm told to
# use the bundle when this machine's npm is: without them a registry this
# machine reaches over TLS would be out of the new system's reach.
fresh_debian_certificates() {
    fd_dir=$1
    for fd_f in /usr/local/share/ca-certificates/*.crt; do
        [ -f "$fd_f" ] || continue
        mkdir -p "$fd_dir/usr/local/share/ca-certificates"
        cp "$fd_f" "$fd_dir/usr/local/share/ca-certificates/"
    done
    if [ -d "$fd_dir/usr/local/share/ca-certificates" ]; then
        chroot "$fd_dir" /usr/bin/env -i PATH="$FRESH_DEBIAN_PATH" update-ca-certificates >/dev/null || return 1
    fi
    fd_cafile=$(npm config get cafile 2>/dev/null || true)
    case "$fd_cafile" in
    /etc/ssl/certs/*) printf 'cafile=%s\n' "$fd_cafile" >>"$fd_dir/etc/npmrc" ;;
    esac
    return 0
}

# The clean environment a command runs in: $1 is its home folder, $2 its PATH.
fresh_debian_env() {
    printf '%s\n' "HOME=$1" "PATH=$2" LANG=C.UTF-8 CI=true
    [ -n "${TERM:-}" ] && printf '%s\n' "TERM=$TERM"
    return 0
}

fresh_debian_run() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    shift
    # shellcheck disable=SC2046 # one assignment a line, none with spaces
    chroot "$fd_dir" /usr/bin/env -i $(fresh_debian_env /root "$FRESH_DEBIAN_PATH") "$@"
}

# Makes USER (a login shell, a home folder, passwordless sudo) unless there.
fresh_debian_add_user() {
    fd_dir=$1
    fd_user=$2
    if ! chroot "$fd_dir" id -u "$fd_user" >/dev/null 2>&1; then
        chroot "$fd_dir" useradd --create-home --shell /bin/bash "$fd_user" || return 1
    fi
    if [ ! -x "$fd_dir/usr/bin/sudo" ]; then
        fresh_debian_run "$fd_dir" apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null &&
            fresh_debian_run "$fd_dir" env DEBIAN_FRONTEND=noninteractive \
                apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends sudo >/dev/null ||
            return 1
    fi
    printf '%s ALL=(ALL) NOPASSWD:ALL\n' "$fd_user" >"$fd_dir/etc/sudoers.d/fresh-debian-$fd_user"
    chmod 0440 "$fd_dir/etc/sudoers.d/fresh-debian-$fd_user"
}

fresh_debian_run_as_user() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    fd_user=$2
    shift 2
    fresh_debian_add_user "$fd_dir" "$fd_user" || {
        fresh_debian_say "cannot set up user $fd_user"
        return 1
    }
    fd_home=$(chroot "$fd_dir" getent passwd "$fd_user" | cut -d: -f6)
    # setpriv sets the user's groups too, as a login would.
    # shellcheck disable=SC2046 # one assignment a line, none with spaces
    chroot "$fd_dir" /usr/bin/setpriv --reuid="$fd_user" --regid="$fd_user" --init-groups \
        /usr/bin/env -i $(fresh_debian_env "$fd_home" "$FRESH_DEBIAN_USER_PATH") USER="$fd_user" LOGNAME="$fd_user" "$@"
}

# Process ids whose root folder is the folder or lies under it.
fresh_debian_pids() {
    for fd_p in /proc/[0-9]*; do
        fd_r=$(readlink "$fd_p/root" 2>/dev/null) || continue
        case "$fd_r" in
        "$1" | "$1"/*) printf '%s\n' "${fd_p#/proc/}" ;;
        esac
    done
}

# The state and the parent of process $1, from /proc (needs no procps);
# fails when it is gone.
fresh_debian_state() {
    read -r fd_stat 2>/dev/null <"/proc/$1/stat" || return 1
    fd_stat=${fd_stat##*) } # after the name, which may hold anything
    fd_state=${fd_stat%% *}
    fd_stat=${fd_stat#* }
    fd_parent=${fd_stat%% *}
}

# Every process descended from process $1.
fresh_debian_descendants() {
    for fd_s in /proc/[0-9]*; do
        fresh_debian_state "${fd_s#/proc/}" && echo "${fd_s#/proc/} $fd_parent"
    done | awk -v top="$1" '{ parent[$1] = $2 }
            END {
                found[top] = 1; more = 1
                while (more) {
                    more = 0
                    for (p in parent) if (!(p in found) && (parent[p] in found)) { found[p] = 1; more = 1 }
                }
                for (p in found) if (p != top) print p
            }'
}

# Ends process $1 and everything it started (a job run in the background
# with "&": the shell gives it no process group of its own without a
# terminal): TERM, then KILL after 5 s.
fresh_debian_end_tree() {
    fd_pids="$(fresh_debian_descendants "$1") $1"
    fresh_debian_end_pids "$fd_pids"
}

# TERM to the processes $1, then KILL to those left after 5 s.
fresh_debian_end_pids() {
    # shellcheck disable=SC2086 # a list of numbers
    kill -TERM $1 2>/dev/null || true
    fd_i=0
    while [ $fd_i -lt 50 ]; do
        fd_alive=
        for fd_p in $1; do
            # A zombie has ended; its parent has yet to collect it.
            if fresh_debian_state "$fd_p" && [ "$fd_state" != Z ]; then
                fd_alive="$fd_alive $fd_p"
            fi
        done
        [ -n "$fd_alive" ] || return 0
        sleep 0.1
        fd_i=$((fd_i + 1))
    done
    # shellcheck disable=SC2086 # a list of numbers
    kill -KILL $fd_alive 2>/dev/null || true
    return 0
}

# Ends every process still running inside: TERM, then KILL after 5 s.
fresh_debian_kill() {
    fd_pids=$(fresh_debian_pids "$1")
    [ -n "$fd_pids" ] || return 0
    # shellcheck disable=SC2086 # a list of numbers
    kill -TERM $fd_pids 2>/dev/null || true
    fd_i=0
    while [ $fd_i -lt 50 ] && [ -n "$(fresh_debian_pids "$1")" ]; do
        sleep 0.1
        fd_i=$((fd_i + 1))
    done
    fd_pids=$(fresh_debian_pids "$1")
    # shellcheck disable=SC2086 # a list of numbers
    [ -z "$fd_pids" ] || kill -KILL $fd_pids 2>/dev/null || true
    return 0
}

# Ends what runs inside and unmounts everything under DIR (lazily what is
# busy). Fails when something stays mounted.
fresh_debian_unmount() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    fresh_debian_kill "$fd_dir"
    for fd_m in $(fresh_debian_mounts "$fd_dir"); do
        umount "$fd_m" 2>/dev/null || umount -l "$fd_m" 2>/dev/null || true
    done
    if fresh_debian_mounted "$fd_dir"; then
        fresh_debian_say "still mounted under $fd_dir:"
        fresh_debian_mounts "$fd_dir" >&2
        return 1
    fi
}

# Unmounts and removes DIR. Safe to call twice and from a trap; never removes
# anything while something is still mounted under DIR.
fresh_debian_cleanup() {
    fd_dir=$(fresh_debian_dir "$1") || return 1
    [ -e "$fd_dir" ] || return 0
    fresh_debian_unmount "$fd_dir" || {
        fresh_debian_say "left $fd_dir in place"
        return 1
    }
    rm -rf --one-file-system "$fd_dir"
}

# The long steps of a script run in the background and are waited for, so
# that a signal ends the script at once instead of after the step; its
# cleanup then ends what still runs (fresh_debian_end_tree "$job"). Once a
# step has ended its number is forgotten: it may be given to another process.
fresh_debian_step() {
    "$@" &
    job=$!
    fd_step_status=0
    wait "$job" || fd_step_status=$?
    job=
    return "$fd_step_status"
}

# INT, TERM and HUP end the script with the conventional status, through its
# EXIT trap.
fresh_debian_exit_on_signals() {
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}
