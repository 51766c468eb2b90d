# Shared by the end-to-end scripts: sourced, not run. The script runs again
# under xvfb-run on a fresh display with the openbox window manager, so that
# windows are decorated, placed and focused as on a desktop; it then finds
# windows by title with xdotool and takes screenshots of the whole screen.
#
#   . "$(dirname "$0")/x_session.sh"
#   x_session "$@"          # first line of the script after sourcing
#
# Environment: KELDA_SCREENSHOT_DIR (screenshots, optional),
# KELDA_X_SCREEN (default 1280x800x24).

x_session() {
    if [ -z "${KELDA_E2E_IN_XVFB:-}" ]; then
        KELDA_E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${KELDA_X_SCREEN:-1280x800x24}" "$0" "$@"
    fi
    work=$(mktemp -d)
    pid=""
    wm_pid=""
    trap x_session_end EXIT
    # Each script gets its own settings and data folders.
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    if command -v openbox >/dev/null 2>&1; then
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        wm_pid=$!
        # openbox takes the screen when it owns the window manager selection
        # and names its check window on the root ("window id # 0x..."; the
        # answer before that, "no such atom on any window", must not count).
        i=0
        while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
            sleep 0.1
            i=$((i + 1))
        done
    fi
}

x_session_end() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

shot() {
    if [ -n "${KELDA_SCREENSHOT_DIR:-}" ] && command -v import >/dev/null 2>&1; then
        mkdir -p "$KELDA_SCREENSHOT_DIR"
        import -window root "$KELDA_SCREENSHOT_DIR/$1.png" 2>/dev/null || true
    fi
}

# Waits up to 20 s for a visible window whose title matches the regular
# expression ^$1$; prints its id.
window() {
    i=0
    while [ $i -lt 200 ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Starts the program in the background (output to $work/program.log); sets pid.
start_program() {
    "$@" >"$work/program.log" 2>&1 &
    pid=$!
}

# Waits up to 10 s for the program to end; fails with $1 if it does not, or
# if it ended with a non-zero status.
wait_program_end() {
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    kill -0 "$pid" 2>/dev/null && fail "$1"
    wait "$pid" || fail "the program ended with status $?"
    pid=""
}

# Brings a window to the front and gives it the keyboard.
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.2
}
