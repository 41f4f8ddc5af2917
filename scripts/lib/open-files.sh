# The limit of open files that a script's Wine needs. Sourced after setup.sh.
#
# On the machine: raises the soft limit of the script's shell, which every process that it starts inherits, and its hard
# limit with it where that is lower and the shell may raise it; no other process's.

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
