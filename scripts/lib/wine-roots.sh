# The Debian roots that bring a Wine which the machine lacks, and what a run mounts in the one it enters. Sourced after
# setup.sh.
#
# On the machine: makes each root once, as root (sudo for a user), in the user's cache folder, with its log beside it,
# under a lock file there, and this checkout's mount point in it; removes a root that was left unfinished, before it
# makes it again; runs apt-get for debootstrap and the package lists.
# In the mount namespace of a run of its own (see use_wine) it mounts a tmpfs on the root's /tmp, binds /proc, /dev,
# this checkout, the X servers' sockets and the folders of the files that a program is given into the root, and writes
# files only below the root's /tmp and at the mount points it makes there or, as root, anywhere in the root, and an
# empty file in the machine's /tmp where a program is to write a file of that path.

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

# ready_wine_root TARGET: makes the root where it is missing, under its lock, with the mount point of this checkout. Out
# of the run's namespace: in one of a user's own, the user looks like root, and sudo is out of reach. The mount point is
# made once, with the root or on its first run.
ready_wine_root() {
    local target=$1
    (flock 9 && make_wine_root "$target" && { [[ $root == /tmp/* ]] || [ -d "$target$root" ] ||
        as_root mkdir -p "$target$root"; }) \
        9>"$target.lock"
}

# enter_wine_root TARGET: in the run's own mount namespace, makes the root see this checkout, and wine_root_command the
# command prefix that runs a program in there.
enter_wine_root() {
    local target=$1 folder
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
