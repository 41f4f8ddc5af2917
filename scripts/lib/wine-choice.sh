# Which Wine runs a script's programs: the architecture and Wine 10 that the script's options ask for, the machine's own
# Wine or a Debian root's, and the command that starts it. Sourced after setup.sh, with the other files that wine.sh
# sources.
#
# On the machine: installs the machine's Wine where it is missing, and has the root made (wine-roots.sh). A script that
# runs a root's Wine starts itself again, once, in a mount namespace of its own, in a user namespace too for a user who
# is not root; before that it reads which Wine servers run on this checkout's prefixes (wine-servers.sh).

# The command prefix that enters a Debian root of ours; empty when the machine's own Wine runs.
wine_root_command=()
# The architecture whose DLLs are registered and whose programs run.
wine_arch=x64

wine_major_version() {
    "${wine_root_command[@]}" wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p'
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
    local target=$cache/$name
    if [ "${QV_IN_MOUNT_NAMESPACE:-}" != "$name" ]; then
        # Everything that needs sudo happens here, before the namespace.
        mkdir -p "$cache"
        ready_wine_root "$target"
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
    enter_wine_root "$target"
}

in_wine() { "${wine_root_command[@]}" wine "$@" 7>&- 8>&-; }
