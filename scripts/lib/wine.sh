# Gives a script this checkout's own Wine prefix and a display, and ends both when the script ends.
# Sourced after setup.sh.

# The command prefix that enters a Debian root of ours; empty when the machine's own Wine runs.
wine_root_command=()
# The architecture whose DLLs are registered and whose programs run.
wine_arch=x64

wine_major_version() {
    "${wine_root_command[@]}" wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p'
}

debian_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' | sed -n 1p
}

# The Debian roots that bring a Wine which the machine lacks: Wine 10 for 64 bits, and Wine 8 or 10 with its 32-bit
# side. The machine's own Wine never gets a 32-bit side, since its wine command would then prefer it for every prefix.
# Each root is made once, in the user's cache folder.
wine_root_suite() {
    case $1 in
    debian13 | debian13-i386) echo trixie ;;
    debian12-i386) echo bookworm ;;
    esac
}

wine_root_packages() {
    case $1 in
    debian13) printf '%s\n' "${wine_packages[@]}" ;;
    *-i386)
        printf '%s\n' wine wine64 wine32:i386 ffmpeg iso-codes
        printf '%s:i386\n' libgl1 libegl1 libgl1-mesa-dri gstreamer1.0-libav gstreamer1.0-plugins-good \
            gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly
        ;;
    esac
}

# make_wine_root FOLDER: under the lock of the caller.
make_wine_root() {
    local target=$1 name suite mirror packages
    [ ! -e "$target/.complete" ] || return 0
    name=$(basename "$target")
    suite=$(wine_root_suite "$name")
    mapfile -t packages < <(wine_root_packages "$name")
    install_packages debootstrap
    with_apt_lock apt-get update -qq >&2
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || fail "No Debian mirror found in this machine's apt sources."

    say "Making a Debian root ($suite) for Wine in $target (once, a few minutes)"
    as_root rm -rf "$target"
    as_root debootstrap --variant=minbase --include=ca-certificates "$suite" "$target" "$mirror" >"$target.log" 2>&1 ||
        fail "debootstrap failed, see $target.log"
    as_root cp -L /etc/resolv.conf /etc/hosts "$target/etc/"
    [[ $name != *-i386 ]] || as_root chroot "$target" dpkg --add-architecture i386
    as_root chroot "$target" sh -c 'apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" && apt-get clean' \
        sh "${packages[@]}" >>"$target.log" 2>&1 || fail "Installing Wine failed, see $target.log"
    as_root touch "$target/.complete"
}

# The root that runs the Wine of ARCH, Wine 10 where WINE10 is not empty; none where the machine's own Wine does.
wine_root_name() {
    if [ "$1" = x86 ]; then
        if [ -n "$2" ]; then echo debian13-i386; else echo debian12-i386; fi
    elif [ -n "$2" ] && [ "$(wine_major_version)" -lt 10 ]; then
        echo debian13
    fi
}

# read_wine_options ARGUMENTS...: reads the leading --x86 (or --x64, the default) and --wine10, in any order, into
# wine_arch, wine_arch_chosen and wine10; wine_options is how many it read.
read_wine_options() {
    wine10= wine_options=0 wine_arch_chosen=
    while [ $# -gt 0 ]; do
        case $1 in
        --x86 | --x64) wine_arch=${1#--} wine_arch_chosen=1 ;;
        --wine10) wine10=10 ;;
        *) break ;;
        esac
        shift
        wine_options=$((wine_options + 1))
    done
}

# use_wine ARCH WINE10 SCRIPT [ARGS...]: makes the rest of the script run the programs of ARCH, on Wine 10 where WINE10
# is not empty. Where that Wine comes from a Debian root, the script starts again in a private mount namespace, in which
# the root sees this checkout.
use_wine() {
    wine_arch=$1
    local name
    install_packages "${wine_packages[@]}"
    name=$(wine_root_name "$1" "$2")
    shift 2
    [ -n "$name" ] || return 0

    local cache=${XDG_CACHE_HOME:-$HOME/.cache}/playback-component
    local target=$cache/$name folder
    if [ "${QV_IN_MOUNT_NAMESPACE:-}" != "$name" ]; then
        # Everything that needs sudo happens here, before the namespace: in one of a user's own, the user looks like
        # root, and sudo is out of reach. The checkout's mount point is made once, with the root or on its first run.
        mkdir -p "$cache"
        (flock 9 && make_wine_root "$target" && { [[ $root == /tmp/* ]] || [ -d "$target$root" ] ||
            as_root mkdir -p "$target$root"; }) \
            9>"$cache/$name.lock"
        local user_namespace=()
        [ "$(id -u)" -eq 0 ] || user_namespace=(--map-root-user)
        # From within a user namespace, a user's process may not look at the user's others, so the servers of this
        # checkout's prefixes that run out here are named to the run: those that a killed run left in this root, which
        # only this process can tell, it stops; at any other it stops itself and leaves the server alone.
        local outside= left=
        if [ ${#user_namespace[@]} -gt 0 ]; then
            outside=$(wine_servers | grep -F " $root/build/wine" || true)
            left=$(left_in_root "$target" <<<"$outside")
        fi
        QV_OUTSIDE_SERVERS=$outside QV_LEFT_SERVERS=$left QV_IN_MOUNT_NAMESPACE=$name \
            exec unshare --mount "${user_namespace[@]}" "$@"
    fi

    # The root's /tmp is this run's own. Wine keeps its server's folder there, named after the user id, which is 0 in a
    # user namespace: on the machine's /tmp it would take root's folder, and other users' and CI's Wine would meet it.
    # It is mounted first, so that a checkout below /tmp gets its mount point there and stays in sight.
    mount -t tmpfs -o mode=1777 tmpfs "$target/tmp"
    [[ $root != /tmp/* ]] || mkdir -p "$target$root"
    for folder in /proc /dev "$root"; do
        mount --rbind "$folder" "$target$folder"
    done
    # The user's home there is a bare mount point, not the user's to write in: the font and shader caches go to /tmp.
    wine_root_command=("$(PATH=$PATH:/usr/sbin command -v chroot)" "$target" env -C "$root" -u TMPDIR -u XDG_RUNTIME_DIR
        XDG_CACHE_HOME=/tmp/cache)
}

# Lets the Wine of a Debian root reach the X servers' sockets. Their abstract twins need nothing; the folder may not
# exist before the first X server starts.
share_x_sockets() {
    local target=${wine_root_command[1]:-}
    [ -n "$target" ] && [ -d /tmp/.X11-unix ] && [ ! -d "$target/tmp/.X11-unix" ] || return 0
    mkdir "$target/tmp/.X11-unix"
    mount --rbind /tmp/.X11-unix "$target/tmp/.X11-unix"
}

# Whether the folder in a Debian root is empty, or could be made: a place where another may be mounted.
has_own_mount_point() {
    if [ -d "$1" ]; then [ -z "$(ls -A "$1")" ]; else mkdir -p "$1" 2>/dev/null; fi
}

# path_for_wine FILE MOUNT_POINT [--output]: the absolute path under which Wine finds the file, which the program is to
# write with --output. A folder that a Debian root does not see is mounted there at its own path where the root has an
# empty folder of that name or can be given one (below /tmp, which is this run's own, and anywhere as root), else at
# MOUNT_POINT, or below /tmp where an earlier file's folder is mounted there. A file directly in /tmp is mounted alone.
path_for_wine() {
    local path folder target=${wine_root_command[1]:-}
    path=$(realpath --canonicalize-missing -- "$1")
    folder=$(dirname "$path")
    if [ -d "$folder" ] && [ ! "$folder" -ef "$target$folder" ]; then
        if [ "$folder" = /tmp ]; then
            # A file that is missing stays so, unless the program is to write it.
            [ -e "$path" ] || [ "${3:-}" != --output ] || : >"$path"
            if [ -e "$path" ]; then
                : >"$target$path"
                mount --bind "$path" "$target$path"
            fi
        elif has_own_mount_point "$target$folder"; then
            mount --rbind "$folder" "$target$folder"
        else
            # Not over the folder of an earlier file, which would then be out of sight: a folder of its own in this
            # run's /tmp where MOUNT_POINT is taken.
            local point=$2
            has_own_mount_point "$target$point" || point=$(mktemp -d "$target/tmp/mount.XXXXXX") point=${point#"$target"}
            mount --rbind "$folder" "$target$point"
            path=$point/$(basename "$path")
        fi
    fi
    printf '%s\n' "$path"
}

# start_virtual_display WINE_VERSION
start_virtual_display() {
    local pipe=$WINEPREFIX.display number options=()
    # Wine 10 redirects the windows that Direct3D draws in through the X server's Composite extension. With many
    # programs making such windows at once, as the tests do, the X server crashed in it (a segmentation fault in
    # miValidateTree as a window was redirected) and every test after that failed. Wine 10 shows Direct3D without the
    # extension, in child windows too.
    [ "$1" -lt 10 ] || options+=(-extension Composite)
    rm -f "$pipe" && mkfifo "$pipe"
    Xvfb -displayfd 3 -screen 0 2560x1920x24 -fbdir "$WINEPREFIX" -nolisten tcp -noreset "${options[@]}" \
        3>"$pipe" 8>&- >"$WINEPREFIX.display.log" 2>&1 &
    display_process=$!
    read -r number <"$pipe" || fail "The virtual display did not start."
    rm -f "$pipe"
    export DISPLAY=:$number QV_SCREEN_FILE=$WINEPREFIX/Xvfb_screen0
    unset WAYLAND_DISPLAY
}

# while_display_lives COMMAND...: runs the command in a process group of its own and, where the virtual display ends
# first, ends that group at once and sets display_ended: without its display every program that makes a window fails,
# or waits until its time runs out. The command's status, or 1 where the display ended.
while_display_lives() {
    display_ended=
    if [ -z "${display_process:-}" ]; then
        "$@"
        return
    fi
    local ended status
    set -m
    "$@" &
    display_command=$!
    set +m
    # Only the end of the command or of the display ends the wait for good.
    while :; do
        status=0 ended=
        wait -n -p ended "$display_command" "$display_process" || status=$?
        [ -z "$ended" ] || break
    done
    if [ "$ended" = "$display_command" ]; then
        display_command=
        return $status
    fi
    display_ended=1 display_process=
    stop_display_command
    return 1
}

# Ends the process group of the command that runs on the display, where it still runs: its number is that of a child of
# this script's that has not been waited for, so no other may have it.
stop_display_command() {
    [ -n "${display_command:-}" ] || return 0
    kill -TERM -- "-$display_command" 2>/dev/null || true
    wait "$display_command" 2>/dev/null || true
    display_command=
}

# The sound device of ARCH's programs (x64 or x86), built for the machine from scripts/lib/alsa-realtime.c; its path.
sound_device() {
    local machine=x86_64 options=(-m64)
    [ "$1" = x64 ] || machine=i386 options=(-m32 -idirafter "/usr/include/$(gcc -print-multiarch)")
    local source=$root/scripts/lib/alsa-realtime.c library=$root/build/sound/$machine/libasound_module_pcm_realtime.so
    local folder=${library%/*}
    if [ ! "$library" -nt "$source" ] || [ ! "$library" -nt "$root/scripts/lib/wine.sh" ]; then
        mkdir -p "$folder"
        # Without the C library's start files and the compiler's runtime, which a 32-bit build may lack here; the
        # device needs neither. Wine loads ALSA privately, so the device names it as a library that it needs; a stub
        # of the same name stands for it at the link, where the machine may lack ALSA of that architecture. A call
        # with no version takes a function's first version, so the stub gives the present one where ALSA has two.
        options+=(-shared -fPIC -nostdlib)
        printf '%s\n' 'ALSA_0.9 { local: *; };' 'ALSA_0.9.0rc4 { global: snd_pcm_sw_params_get_avail_min; } ALSA_0.9;' \
            >"$folder/libasound.map"
        echo 'void snd_pcm_sw_params_get_avail_min(void) {}' |
            gcc "${options[@]}" -Wl,-soname,libasound.so.2,--version-script="$folder/libasound.map" \
                -o "$folder/libasound.so.2" -x c - &&
            gcc "${options[@]}" -O2 -Wall -DPIC -fno-stack-protector -o "$library.new" "$source" -Wl,--no-as-needed \
                "$folder/libasound.so.2" >&2 || fail "Building the sound device failed."
        mv "$library.new" "$library"
    fi
    printf '%s\n' "$library"
}

# Unless ALSA_CONFIG_PATH names a device already, Wine plays to one that plays to nowhere in real time and, where
# QV_SOUND_FILE is set, records what it plays there. ALSA's null device takes everything at once: Wine 8's audio
# renderer keeps the pace by the graph's clock all the same, but Wine 10's leaves it to the device.
use_null_sound() {
    export PULSE_SERVER=unix:/nonexistent # Wine prefers a sound server, where it finds one, to ALSA.
    if [ -z "${ALSA_CONFIG_PATH:-}" ]; then
        local library
        library=$(sound_device "$wine_arch")
        export ALSA_CONFIG_PATH=$WINEPREFIX.asound.conf
        sed "s|@LIBRARY@|$library|" "$root/scripts/lib/alsa-realtime.conf" >"$ALSA_CONFIG_PATH"
    fi
    export ALSA_CONFIG_PATH
}

in_wine() { "${wine_root_command[@]}" wine "$@" 8>&-; }

stop_wine() {
    stop_display_command
    "${wine_root_command[@]}" wineserver -k 2>/dev/null || true
    "${wine_root_command[@]}" wineserver -w 2>/dev/null || true
    if [ -n "${display_process:-}" ]; then
        kill "$display_process" 2>/dev/null || true
        wait "$display_process" 2>/dev/null || true
    fi
}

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

# It may be gone already.
unregister_class() { in_wine reg delete "HKCR\\CLSID\\{$1}" /f || true; }

prepare_prefix() {
    in_wine wineboot -i
    # Without a debugger a crash ends the process at once.
    in_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f
    if [ "$1" -lt 10 ]; then
        # The EVR filter of older Wines crashes on the first frame; without it the engine goes on to VMR-9.
        unregister_class FA10746C-9B63-4B6C-BC49-FC300EA5F256
    fi
    # Wine's WM ASF Reader never starts a file with two streams: its one thread waits in the first paused renderer.
    # Without it the source choice goes on to the companion's file source.
    unregister_class 187463A0-5BB7-11D3-ACBE-0080C75E246E
    # The RPC service does not start in the session that made the prefix, and every use of the running object table
    # would wait ten seconds for it.
    "${wine_root_command[@]}" wineserver -k
    "${wine_root_command[@]}" wineserver -w
    "${wine_root_command[@]}" wineserver -p 8>&-
    note_server
    # The Wine that prepared it, as Wine notes it in the prefix; see start_wine.
    cp "$WINEPREFIX/.update-timestamp" "$WINEPREFIX/.complete"
}

# Wine's server holds open files for the threads of each program in the prefix. With 15 test programs at once it has
# held some 1,250, and the soak's, whose graphs leave threads behind, nearly 1,000: more than the 1,024 that a login's
# soft limit allows. Enough for three times as many, and no more: every process that the script starts inherits the soft
# limit, and some programs walk or allocate for every descriptor that it allows.
wine_open_files=4096
raise_open_files() {
    local soft hard
    soft=$(ulimit -Sn) hard=$(ulimit -Hn)
    [ "$soft" != unlimited ] && [ "$soft" -lt "$wine_open_files" ] || return 0
    if [ "$hard" = unlimited ] || [ "$hard" -ge "$wine_open_files" ]; then
        ulimit -Sn "$wine_open_files"
    elif ! ulimit -n "$wine_open_files" 2>/dev/null; then
        say "Only $hard files may be open at once (ulimit -Hn), and Wine's programs, the tests above all, may need" \
            "$wine_open_files: some may fail for it. Raise the hard limit of open files for this user."
        ulimit -Sn "$hard"
    fi
}

# start_wine [--user-devices]: with the option, the user's display and sound are used where they exist.
start_wine() {
    local version library
    raise_open_files
    version=$(wine_major_version)
    # Each architecture has a prefix of its own; the 32-bit one is made as a 32-bit Windows.
    local prefix=$root/build/wine$version
    if [ "$wine_arch" = x86 ]; then
        prefix+=-x86
        export WINEARCH=win32
    fi
    export WINEPREFIX=$prefix WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
    export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8 GST_REGISTRY=$prefix.gstreamer
    # GStreamer's AIFF parser can start before it is linked, and opening the file then never ends. libav has another.
    export GST_PLUGIN_FEATURE_RANK=aiffparse:NONE
    # The software renderer's own threads are unknown to Wine, and one still running as a program exits takes it down.
    export LP_NUM_THREADS=0
    export QV_WINE
    QV_WINE=$(printf '%s\n' "${wine_root_command[@]}" wine)
    mkdir -p "$WINEPREFIX"

    exec 8>"$WINEPREFIX.lock"
    flock -n 8 || { say "Waiting for another script that uses $WINEPREFIX"; flock 8; }
    stop_wine # A script that was killed may have left its server behind, tied to a display that is gone.
    stop_stray_servers
    trap stop_wine EXIT
    trap 'exit 130' INT TERM HUP

    local user_devices=${1:-}
    [ -n "$user_devices" ] && [ -n "${DISPLAY:-}" ] || start_virtual_display "$version"
    share_x_sockets
    if [ -z "$user_devices" ] || [ -n "${ALSA_CONFIG_PATH:-}" ] ||
        [ ! -e /dev/snd -a ! -e "${XDG_RUNTIME_DIR:-}/pulse/native" ]; then
        use_null_sound
    fi

    {
        "${wine_root_command[@]}" wineserver -p 8>&-
        note_server
        # Wine brings a prefix up to date at its first start after its own setup file changed (a root's packages were
        # upgraded), and registers all its classes again then, the ones that prepare_prefix removed among them. A prefix
        # that Wine would bring up to date now, or has since it was prepared, is prepared again, which makes the update.
        local installed
        installed=$("${wine_root_command[@]}" stat -c %Y /usr/share/wine/wine.inf 2>/dev/null) ||
            installed=$(cat "$WINEPREFIX/.update-timestamp" 2>/dev/null) || true
        [ "$WINEPREFIX/.complete" -nt "$root/scripts/lib/wine.sh" ] &&
            [ "$(cat "$WINEPREFIX/.complete")" = "$installed" ] &&
            [ "$(cat "$WINEPREFIX/.update-timestamp")" = "$installed" ] || prepare_prefix "$version"
        for library in PlaybackComponent PlaybackCompanion; do
            in_wine regsvr32 /s "$root/build/$wine_arch/bin/$library.dll" || break
            library=
        done
    } >"$WINEPREFIX.log" 2>&1 </dev/null
    [ -z "$library" ] || fail "Registering $library.dll failed, see $WINEPREFIX.log"
}
