# The Wine servers of this checkout's prefixes, and the stop of the one that a killed run left in a Debian root, with
# what else that run left there. Sourced after setup.sh, with the other files that wine.sh sources.
#
# On the machine: reads /proc (every process's name, start, root and mounts, and the environment of the Wine servers);
# signals, TERM and then KILL, only a server of this prefix that runs in this run's Debian root, in a mount namespace of
# a run's own where it sees this checkout's prefix, and the processes that share that namespace there, each only while
# it is still the process that started at the moment noted. Writes the prefix's note of its server, PREFIX.server.

# The moment at which a process started, which a later process of the same number does not share; nothing for one that
# is gone, or that has ended and waits to be reaped, as a server that was stopped may for a while.
process_start() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [[ $stat != [ZX]* ]] || return 0
    cut -d' ' -f20 <<<"$stat"
}

# The Wine servers that this process may see, one "PID START WINEPREFIX" a line. A user's process may not read the
# environment of one that a run in another user namespace started, nor, from within a user namespace, of any other.
wine_servers() {
    local comm name pid start prefix
    for comm in /proc/[0-9]*/comm; do
        pid=${comm#/proc/} pid=${pid%/comm} name=
        read -r name 2>/dev/null <"$comm" || true
        [[ $name == wineserver* ]] || continue
        prefix=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | sed -n 's/^WINEPREFIX=//p' | head -n 1) || true
        start=$(process_start "$pid")
        [ -z "$prefix" ] || [ -z "$start" ] || echo "$pid $start $prefix"
    done
}

# The lines of wine_servers that serve this prefix, as "PID START".
of_this_prefix() { awk -v prefix="$WINEPREFIX" '{ line = $0; sub(/^[^ ]* [^ ]* /, "", line) } line == prefix { print $1, $2 }'; }

# The Wine servers of this prefix that this process may see, one "PID START" a line.
prefix_servers() { wine_servers | of_this_prefix; }

# The root directory of the process PID as DEVICE:INODE; nothing where this process may not look at it, as a user's
# may not at one in another user namespace.
process_root() { stat -L -c %d:%i "/proc/$1/root" 2>/dev/null || true; }

# Whether the process PID sees a mount of the machine's own mount namespace, PID 1's, or may: any process may read which
# mounts another sees, and a mount namespace's mounts have numbers of their own.
in_machine_namespace() {
    local ids machine
    ids=$(cut -d' ' -f1 "/proc/$1/mountinfo" 2>/dev/null) && [ -n "$ids" ] || return 0
    machine=$(cut -d' ' -f1 /proc/1/mountinfo 2>/dev/null) && [ -n "$machine" ] || return 0
    grep -qxF -f <(printf '%s\n' "$ids") <<<"$machine"
}

# Whether the process PID runs in the Debian root that this run enters, in a mount namespace of a run's own: every run
# has one, and the machine's is none. There it must see this checkout's prefix at the prefix's path: a clone at the same
# path in another mount namespace (a private /tmp) shares the root but not the prefix, and its run may be alive. One
# whose root this process may not look at counts where it was noted by a run.
in_this_root() {
    local target=${wine_root_command[1]:-} where prefix
    [ -n "$target" ] && ! in_machine_namespace "$1" || return 1
    where=$(process_root "$1")
    if [ -z "$where" ]; then
        [ "${2:-}" = noted ]
        return
    fi
    prefix=$(stat -L -c %d:%i "$WINEPREFIX" 2>/dev/null) || return 1
    [ "$where" = "$(stat -L -c %d:%i "$target")" ] &&
        [ "$(stat -L -c %d:%i "/proc/$1/root$WINEPREFIX" 2>/dev/null)" = "$prefix" ]
}

# left_in_root TARGET: the lines of wine_servers, read from the input, of servers that run in the Debian root TARGET as a
# killed run left them there.
left_in_root() {
    local pid start prefix wine_root_command=(chroot "$1") WINEPREFIX
    while read -r pid start prefix; do
        WINEPREFIX=$prefix
        [ -z "$prefix" ] || ! in_this_root "$pid" || echo "$pid $start $prefix"
    done
}

# Notes the prefix's server where the next run finds it, whatever user namespace it is in: only one in this run's root.
note_server() {
    local pid start
    prefix_servers | while read -r pid start; do
        ! in_this_root "$pid" || echo "$pid $start"
    done >"$WINEPREFIX.server"
}

# The other processes that see the mounts that the process PID sees, in the Debian root that this run enters, one
# "PID START" a line: those of the run that left it, which had the mount namespace to itself, and not the part of that
# run that was outside the root.
root_mates() {
    local folder pid
    for folder in /proc/[0-9]*; do
        pid=${folder#/proc/}
        [ "$pid" != "$1" ] && cmp -s "/proc/$1/mountinfo" "$folder/mountinfo" 2>/dev/null && in_this_root "$pid" noted &&
            echo "$pid $(process_start "$pid")"
    done
}

# signal_still SIGNAL "PID START"...: signals each process that still is the one that started then.
signal_still() {
    local signal=$1 entry
    for entry in "${@:2}"; do
        [ "$(process_start "${entry%% *}")" != "${entry#* }" ] || kill "-$signal" "${entry%% *}" 2>/dev/null || true
    done
}

# A run in a Debian root has a /tmp of its own, where its server keeps the socket by which wineserver -k would find it: a
# run that was killed leaves its server behind there, out of the next run's sight, which would start a second server on
# the same prefix. Under the prefix's lock no other script uses it, so a server of the prefix in this root, in a mount
# namespace of a run's own, was left so: those that this process sees, and the one that the last run noted, where it
# still runs. Wine's services, which outlive their server, and whatever else that run left in the root go with it. A
# server of the prefix anywhere else (in the machine's namespace, or in another mount namespace's clone at this path,
# or one that a user's run saw before its user namespace) is another's, and is left alone.
stop_stray_servers() {
    local pid start source servers=() others=() foreign=() second alive
    while read -r pid start source; do
        [ -n "$start" ] && [ "$(process_start "$pid")" = "$start" ] || continue
        if in_this_root "$pid" "$source"; then servers+=("$pid $start"); else foreign+=("$pid"); fi
    done < <({
        prefix_servers
        sed 's/$/ noted/' "$WINEPREFIX.server" 2>/dev/null || true
        of_this_prefix <<<"${QV_LEFT_SERVERS:-}" | sed 's/$/ noted/'
        of_this_prefix <<<"${QV_OUTSIDE_SERVERS:-}" | sed 's/$/ outside/'
    } | sort -k1,2 -u)
    [ ${#foreign[@]} -eq 0 ] || fail "Another Wine server (PID ${foreign[*]}) serves $WINEPREFIX; end it first."
    rm -f "$WINEPREFIX.server"
    [ ${#servers[@]} -gt 0 ] || return 0
    say "Stopping the Wine server that a killed run left on $WINEPREFIX"
    mapfile -t others < <(for pid in "${servers[@]}"; do root_mates "${pid%% *}"; done)
    signal_still TERM "${servers[@]}" # It saves the registry as it ends.
    for second in $(seq 10); do
        alive=
        for pid in "${servers[@]}"; do
            [ "$(process_start "${pid%% *}")" != "${pid#* }" ] || alive=1
        done
        [ -n "$alive" ] || break
        sleep 1
    done
    signal_still KILL "${servers[@]}" "${others[@]}"
}
