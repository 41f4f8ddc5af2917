# Installs what is missing and builds. Sourced by the scripts, which run with "set -euo pipefail".

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

say() { printf '%s\n' "$*" >&2; }
fail() { say "$*"; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# What Wine needs to show and decode media, on this machine and in the Wine 10 root alike.
wine_packages=(wine wine64 libgl1 libegl1 libgl1-mesa-dri ffmpeg gstreamer1.0-libav gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly)
build_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev libboost-dev
    googletest cmake ninja-build ccache iso-codes xvfb xauth gcc libasound2-dev libc6-dev-i386 gstreamer1.0-tools)

install_packages() {
    local package missing=()
    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' "$@" 2>/dev/null || true)
    for package in "$@"; do
        grep -qxF "installed $package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    say "Installing ${missing[*]}"
    with_apt_lock sh -c 'apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$@"' \
        sh "${missing[@]}" >&2
}

# Another checkout may be installing or updating the package lists at this moment; apt's own lock covers only part of
# the work, and an update that finds the lists locked fails at once.
with_apt_lock() { as_root flock /var/lock/playback-component-apt "$@"; }

# build ARCH [TARGET...]: a script that needs a Debian root's Wine builds before it enters its namespace, and not again
# in there.
build() {
    [ -z "${QV_IN_MOUNT_NAMESPACE:-}" ] || return 0
    local arch=$1
    shift
    install_packages "${build_packages[@]}" "${wine_packages[@]}"
    [ -f "$root/build/$arch/build.ninja" ] || cmake -S "$root" --preset "$arch" --log-level=WARNING >&2
    cmake --build "$root/build/$arch" ${1:+--target "$@"} >&2
}
