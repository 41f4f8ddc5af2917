# The sound device that a script's Wine plays to: one that plays to nowhere in real time and records what it plays.
# Sourced after setup.sh.
#
# On the machine: builds the device with the machine's gcc into build/sound (once, and again where its source or this
# file is newer), and writes the ALSA configuration that names it beside the prefix. It touches no sound hardware.

# The sound device of ARCH's programs (x64 or x86), built for the machine from scripts/lib/alsa-realtime.c; its path.
sound_device() {
    local machine=x86_64 options=(-m64)
    [ "$1" = x64 ] || machine=i386 options=(-m32 -idirafter "/usr/include/$(gcc -print-multiarch)")
    local source=$root/scripts/lib/alsa-realtime.c library=$root/build/sound/$machine/libasound_module_pcm_realtime.so
    local folder=${library%/*}
    if [ ! "$library" -nt "$source" ] || [ ! "$library" -nt "$root/scripts/lib/sound.sh" ]; then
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
