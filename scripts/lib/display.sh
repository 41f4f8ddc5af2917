# The virtual display on which a script's Wine shows its windows, and the run of a command that ends with it. Sourced
# after setup.sh, with the other files that wine.sh sources.
#
# On the machine: starts an X server (Xvfb) of the script's own, on a free display number, with its screen's file in the
# prefix, its log and a named pipe beside the prefix, and the X server's own lock and socket files in /tmp; ends that
# server, and the process group of a command that it ran, both its own children. Both end with the script however it
# ends: the kernel sends them a TERM as it ends (setpriv --pdeathsig), and the command's group then ends whole
# (tied-group).

# start_virtual_display WINE_VERSION
start_virtual_display() {
    local pipe=$WINEPREFIX.display number options=()
    # Wine 10 redirects the windows that Direct3D draws in through the X server's Composite extension. With many
    # programs making such windows at once, as the tests do, the X server crashed in it (a segmentation fault in
    # miValidateTree as a window was redirected) and every test after that failed. Wine 10 shows Direct3D without the
    # extension, in child windows too.
    [ "$1" -lt 10 ] || options+=(-extension Composite)
    rm -f "$pipe" && mkfifo "$pipe"
    setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 2560x1920x24 -fbdir "$WINEPREFIX" -nolisten tcp -noreset \
        "${options[@]}" 3>"$pipe" 8>&- >"$WINEPREFIX.display.log" 2>&1 &
    display_process=$!
    read -r number <"$pipe" || fail "The virtual display did not start."
    rm -f "$pipe"
    export DISPLAY=:$number QV_SCREEN_FILE=$WINEPREFIX/Xvfb_screen0
    unset WAYLAND_DISPLAY
}

# while_display_lives COMMAND...: runs the command, an external one or an exported function, in a process group of its
# own and, where the virtual display ends first, ends that group at once and sets display_ended: without its display
# every program that makes a window fails, or waits until its time runs out. The command's status, or 1 where the display
# ended. Out of the script's group, a signal to that group does not reach it: the group ends with the script all the
# same, as tied-group ends it.
while_display_lives() {
    display_ended=
    if [ -z "${display_process:-}" ]; then
        "$@"
        return
    fi
    local ended status
    set -m
    setpriv --pdeathsig TERM -- "$root/scripts/lib/tied-group" $$ "$@" &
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
# this script's that has not been waited for, its leader, so no other may have it.
stop_display_command() {
    [ -n "${display_command:-}" ] || return 0
    kill -TERM -- "-$display_command" 2>/dev/null || true
    wait "$display_command" 2>/dev/null || true
    display_command=
}
