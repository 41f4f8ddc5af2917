# Gives a script this checkout's own Wine prefix and a display, and ends both when the script ends. Sourced after
# setup.sh. Each concern has a file of its own, which says what it may touch on the machine:
#   wine-roots.sh    the Debian roots that bring a Wine which the machine lacks, and the mounts in the one a run enters
#   wine-choice.sh   which Wine runs the programs, of which architecture, and the command that starts it
#   wine-prefix.sh   the prefix and its lock: Wine started on it, the prepared prefix and the registered DLLs
#   wine-servers.sh  the prefix's Wine servers, and the stop of the one that a killed run left in a Debian root
#   display.sh       the virtual display, and the run of a command that ends with it
#   sound.sh         the sound device that plays to nowhere in real time
#   open-files.sh    the limit of open files that Wine needs
for wine_library in wine-roots wine-choice wine-prefix wine-servers display sound open-files; do
    source "$root/scripts/lib/$wine_library.sh"
done
unset wine_library
