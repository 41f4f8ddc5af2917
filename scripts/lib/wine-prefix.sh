# The Wine prefix of this checkout and architecture, under a lock of its own: starts Wine on it, with a display and a
# sound device, prepares it where Wine made or updated it, registers the DLLs there, and ends all of it when the script
# ends. Sourced after setup.sh, with the other files that wine.sh sources.
#
# On the machine: the prefix build/wineVERSION[-x86] and its files beside it (the lock, the log, the notes of the Wine
# that prepared it, GStreamer's registry PREFIX.gstreamer, the named pipe PREFIX.server-ready); the prefix's Wine server,
# which it starts so that it ends with the script however the script ends (tied-server), and, at the script's start and
# end, stops with wineserver -k: with the machine's own Wine that is whatever server answers for the prefix, one started
# there by hand too; and whatever wine-servers.sh, display.sh, sound.sh and open-files.sh touch.

# The prefix's Wine server, in the foreground, as a grandchild of this script's. One that Wine starts by itself leaves
# for a session of its own, where no signal to the script's process group reaches it, and it would keep the prefix, its
# services and whatever else of the prefix's still runs going after a KILL of the script: this one ends with the script
# however it ends, every Wine process of the prefix first (tied-server). It serves once it has said its number.
start_server() {
    local pipe=$WINEPREFIX.server-ready server attempt
    for attempt in 1 2; do
        rm -f "$pipe" && mkfifo "$pipe"
        # Out of the script's process group, so that a KILL to that group leaves it the time to stop the server.
        set -m
        setpriv --pdeathsig TERM -- "$root/scripts/lib/tied-server" $$ "${wine_root_command[@]}" >"$pipe" 7>&- 8>&- &
        server_process=$!
        set +m
        server=
        read -r server <"$pipe" || true
        rm -f "$pipe"
        if [ -n "$server" ] && [ -n "$(process_start "$server")" ]; then
            note_server
            return 0
        fi
        reap_server
        # A server ends at once where another holds the prefix: one that a Wine process of the prefix started by itself,
        # say, as it came up while the last run's server was ending.
        [ "$attempt" = 2 ] || {
            say "The Wine server of $WINEPREFIX did not start; stopping any other of the prefix and starting it again."
            stop_stray_servers
        }
    done
    fail "The Wine server of $WINEPREFIX did not start."
}

# Waits for the end of what start_server started, which wineserver -k ends.
reap_server() {
    [ -n "${server_process:-}" ] || return 0
    wait "$server_process" 2>/dev/null || true
    server_process=
}

stop_wine() {
    stop_display_command
    "${wine_root_command[@]}" wineserver -k 2>/dev/null || true
    "${wine_root_command[@]}" wineserver -w 2>/dev/null || true
    reap_server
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
    reap_server
    start_server
    # The Wine that prepared it, as Wine notes it in the prefix; see start_wine.
    cp "$WINEPREFIX/.update-timestamp" "$WINEPREFIX/.complete"
}

# At the end of a script that failed while Wine was starting: what went wrong is in the prefix's log, among Wine's own
# output, so its end goes to the script's own standard error, which start_wine keeps as descriptor 7 meanwhile.
report_failed_start() {
    local status=$?
    [ -n "${wine_starting:-}" ] || return 0
    wine_starting=
    {
        say "Wine did not start on $WINEPREFIX (status $status). The end of $WINEPREFIX.log:"
        tail -n 20 "$WINEPREFIX.log" 2>/dev/null || true
    } >&7 2>&7 || true
}

# start_wine [--user-devices]: with the option, the user's display and sound are used where they exist.
start_wine() {
    local version library
    raise_open_files
    version=$(wine_major_version) && [ -n "$version" ] || fail "Wine did not tell its version (wine --version)."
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
    trap 'report_failed_start; stop_wine' EXIT
    trap 'exit 130' INT TERM HUP

    local user_devices=${1:-}
    [ -n "$user_devices" ] && [ -n "${DISPLAY:-}" ] || start_virtual_display "$version"
    share_x_sockets
    if [ -z "$user_devices" ] || [ -n "${ALSA_CONFIG_PATH:-}" ] ||
        [ ! -e /dev/snd -a ! -e "${XDG_RUNTIME_DIR:-}/pulse/native" ]; then
        use_null_sound
    fi

    exec 7>&2
    wine_starting=1
    {
        start_server
        # Wine brings a prefix up to date at its first start after its own setup file changed (a root's packages were
        # upgraded), and registers all its classes again then, the ones that prepare_prefix removed among them. A prefix
        # that Wine would bring up to date now, or has since it was prepared, is prepared again, which makes the update.
        local installed
        installed=$("${wine_root_command[@]}" stat -c %Y /usr/share/wine/wine.inf 2>/dev/null) ||
            installed=$(cat "$WINEPREFIX/.update-timestamp" 2>/dev/null) || true
        [ "$WINEPREFIX/.complete" -nt "$root/scripts/lib/wine-prefix.sh" ] &&
            [ "$(cat "$WINEPREFIX/.complete")" = "$installed" ] &&
            [ "$(cat "$WINEPREFIX/.update-timestamp")" = "$installed" ] || prepare_prefix "$version"
        for library in PlaybackComponent PlaybackCompanion; do
            in_wine regsvr32 /s "$root/build/$wine_arch/bin/$library.dll" || break
            library=
        done
    } >"$WINEPREFIX.log" 2>&1 </dev/null
    wine_starting=
    exec 7>&-
    [ -z "$library" ] || fail "Registering $library.dll failed, see $WINEPREFIX.log"
}
