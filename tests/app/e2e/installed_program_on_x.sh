#!/bin/sh
# The installed program on a real X server: the build is installed into a
# staging folder (DESTDIR, prefix /usr), and the installed Kelda2013 is
# started there on a copy of an installed example. Through the keyboard it
# runs the analysis (Alt+C, R) with the engine of its own installation (the
# dynamic loader's log names the library it loaded), opens the manual from
# the Help menu (Alt+H, C), then F1 in the main window, and ends with Ctrl+Q
# although the help window is still open. Screenshots go to
# KELDA_SCREENSHOT_DIR.
#
#   installed_program_on_x.sh BUILD_DIR
set -eu

. "$(dirname "$0")/x_session.sh"
x_session "$@"

build=$1
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" || fail "cmake --install failed"
cp "$stage/usr/share/kelda/examples/cantilever.kl4d" "$work/cantilever.kl4d"

unset KELDA_ENGINE_LIBRARY KELDA_MANUAL_DIR
LD_DEBUG=files start_program "$stage/usr/bin/Kelda2013" "$work/cantilever.kl4d"

main=$(window "KELDA 2013.4.8 - Cantilever.kl4d") || fail "the installed program's main window did not appear"
focus "$main"
xdotool key --clearmodifiers alt+c
sleep 0.3
xdotool key r
box=$(window "KELDA 2013") || fail "no message box after Run Analysis"
focus "$box"
xdotool key Return
sleep 0.5
grep -q "RESULTS -- ITERATION" "$work/cantilever.kl4o" || fail "the installed program wrote no results"
# Each run loads a private copy of the engine from a working folder of its own.
grep -q "file=.*/run/[0-9]*-[^/]*/libKelda2013_DLL.so" "$work/program.log" ||
    fail "the installed program did not load a private copy of its engine"

focus "$main"
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key c
help=$(window "Kelda 2013 Help") || fail "Help > Contents opened no help window"
sleep 0.5
shot e2e-installed-help-contents

focus "$main"
xdotool key F1
sleep 0.5
focus "$help"
shot e2e-installed-help-f1

focus "$main"
xdotool key --clearmodifiers ctrl+q
wait_program_end "Ctrl+Q did not end the program while the help window was open"
echo "installed program on X: analysed with its own engine, manual opened from the Help menu and with F1"
