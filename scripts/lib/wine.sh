# Gives a script this checkout's own Wine prefix and a display, and ends both when the script ends.
# Sourced after setup.sh.

# The command prefix that enters the Wine 10 root; empty when the machine's own Wine runs.
wine_root_command=()

wine_major_version() {
    "${wine_root_command[@]}" wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p'
}

debian_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' | sed -n 1p
}

make_wine10_root() {
    local target=$1 mirror
    [ ! -e "$target/.complete" ] || return 0
    install_packages debootstrap
    as_root apt-get update -qq >&2
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || fail "No Debian mirror found in this machine's apt sources."

    say "Making a Debian 13 root for Wine 10 in $target (once, a few minutes)"
    as_root rm -rf "$target"
    as_root debootstrap --variant=minbase --include=ca-certificates trixie "$target" "$mirror" >"$target.log" 2>&1 ||
        fail "debootstrap failed, see $target.log"
    as_root cp -L /etc/resolv.conf /etc/hosts "$target/etc/"
    as_root chroot "$target" sh -c 'apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" && apt-get clean' \
        sh "${wine_packages[@]}" >>"$target.log" 2>&1 || fail "Installing Wine 10 failed, see $target.log"
    as_root touch "$target/.complete"
}

# use_wine10 SCRIPT [ARGS...]: makes the rest of the script use Wine 10. Where the machine's own Wine is older, the
# script starts again in a private mount namespace, in which the Debian 13 root sees this checkout.
use_wine10() {
    install_packages "${wine_packages[@]}"
    [ "$(wine_major_version)" -lt 10 ] || return 0

    local cache=${XDG_CACHE_HOME:-$HOME/.cache}/playback-component
    local target=$cache/debian13 folder
    if [ -z "${QV_IN_MOUNT_NAMESPACE:-}" ]; then
        mkdir -p "$cache"
        (flock 9 && make_wine10_root "$target") 9>"$cache/debian13.lock"
        as_root mkdir -p "$target$root"
        local user_namespace=()
        [ "$(id -u)" -eq 0 ] || user_namespace=(--map-root-user)
        QV_IN_MOUNT_NAMESPACE=1 exec unshare --mount "${user_namespace[@]}" "$@"
    fi

    for folder in /proc /dev /tmp "$root"; do
        mount --rbind "$folder" "$target$folder"
    done
    wine_root_command=("$(PATH=$PATH:/usr/sbin command -v chroot)" "$target" env -C "$root" -u TMPDIR -u XDG_RUNTIME_DIR)
}

# path_for_wine FILE MOUNT_POINT: the absolute path under which Wine finds the file. A folder that the Wine 10 root does
# not see is mounted there.
path_for_wine() {
    local path folder target=${wine_root_command[1]:-}
    path=$(realpath --canonicalize-missing -- "$1")
    folder=$(dirname "$path")
    if [ -d "$folder" ] && [ ! "$folder" -ef "$target$folder" ]; then
        mount --rbind "$folder" "$target$2"
        path=$2/$(basename "$path")
    fi
    printf '%s\n' "$path"
}

start_virtual_display() {
    local pipe=$WINEPREFIX.display number
    rm -f "$pipe" && mkfifo "$pipe"
    Xvfb -displayfd 3 -screen 0 2560x1920x24 -fbdir "$WINEPREFIX" -nolisten tcp -noreset \
        3>"$pipe" 8>&- >/dev/null 2>&1 &
    display_process=$!
    read -r number <"$pipe" || fail "The virtual display did not start."
    rm -f "$pipe"
    export DISPLAY=:$number QV_SCREEN_FILE=$WINEPREFIX/Xvfb_screen0
    unset WAYLAND_DISPLAY
}

use_null_sound() {
    export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-$root/scripts/lib/alsa-null.conf}
    export PULSE_SERVER=unix:/nonexistent # Wine prefers a sound server, where it finds one, to ALSA.
}

in_wine() { "${wine_root_command[@]}" wine "$@" 8>&-; }

stop_wine() {
    "${wine_root_command[@]}" wineserver -k 2>/dev/null || true
    "${wine_root_command[@]}" wineserver -w 2>/dev/null || true
    if [ -n "${display_process:-}" ]; then
        kill "$display_process" 2>/dev/null || true
        wait "$display_process" 2>/dev/null || true
    fi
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
    touch "$WINEPREFIX/.complete"
}

# start_wine [--user-devices]: with the option, the user's display and sound are used where they exist.
start_wine() {
    local version library
    version=$(wine_major_version)
    export WINEPREFIX=$root/build/wine$version WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
    export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8 GST_REGISTRY=$root/build/wine$version.gstreamer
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
    trap stop_wine EXIT
    trap 'exit 130' INT TERM HUP

    local user_devices=${1:-}
    [ -n "$user_devices" ] && [ -n "${DISPLAY:-}" ] || start_virtual_display
    if [ -z "$user_devices" ] || [ -n "${ALSA_CONFIG_PATH:-}" ] ||
        [ ! -e /dev/snd -a ! -e "${XDG_RUNTIME_DIR:-}/pulse/native" ]; then
        use_null_sound
    fi

    {
        "${wine_root_command[@]}" wineserver -p 8>&-
        [ "$WINEPREFIX/.complete" -nt "$root/scripts/lib/wine.sh" ] || prepare_prefix "$version"
        for library in PlaybackComponent PlaybackCompanion; do
            in_wine regsvr32 /s "$root/build/x64/bin/$library.dll" || break
            library=
        done
    } >"$WINEPREFIX.log" 2>&1 </dev/null
    [ -z "$library" ] || fail "Registering $library.dll failed, see $WINEPREFIX.log"
}
