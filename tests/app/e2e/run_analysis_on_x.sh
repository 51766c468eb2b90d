#!/bin/sh
# The real program on a real X server: Xvfb starts Kelda2013 on a copy of an
# example, xdotool finds the main window by its title and runs the analysis
# through the keyboard: it opens Wall Properties (Alt+T, P), changes the
# increments and saves (Ctrl+S), runs the analysis (Alt+C opens Computation,
# R is Run Analysis) and checks that the data file and the report hold the
# new increments; it answers the completion box with Enter, and the test
# checks that the report and the plot data were written, that the window is still there, opens the deflection
# graph through the keyboard (Alt+G opens Graphics, D selects Deflection vs
# Depth, Enter opens it) and sees its window take the workspace, and that
# Ctrl+Q ends the program. Screenshots of the screen go to KELDA_SCREENSHOT_DIR.
#
#   run_analysis_on_x.sh KELDA2013_EXECUTABLE EXAMPLE.kl4d
set -eu

. "$(dirname "$0")/x_session.sh"
x_session "$@"

exe=$1
example=$2

cp "$example" "$work/cantilever.kl4d"
start_program "$exe" "$work/cantilever.kl4d"

main=$(window "KELDA 2013.4.8 - Cantilever.kl4d") || fail "the main window did not appear"
focus "$main"
shot e2e-main-window

# Wall Properties through the keyboard (Alt+T opens Data, P is Wall
# Properties): the dialog opens with the increments field focused; 48 becomes
# 60 (a wall of 60 increments of 0.25 m), Tab leaves the field through its
# check, and Ctrl+S saves through the dialog's commit.
xdotool key --clearmodifiers alt+t
sleep 0.3
xdotool key p
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 60
xdotool key Tab
sleep 0.2
shot e2e-wall-properties
xdotool key --clearmodifiers ctrl+s
sleep 0.5
sed -n 3p "$work/cantilever.kl4d" | grep -q "^60 0.25" ||
    fail "the saved data file does not hold the 60 increments typed into Wall Properties"

xdotool key --clearmodifiers alt+c
sleep 0.3
shot e2e-computation-menu
xdotool key r

box=$(window "KELDA 2013") || fail "no message box after Run Analysis"
sleep 0.3
shot e2e-completed-box
focus "$box"
xdotool key Return
sleep 0.5

[ -s "$work/cantilever.kl4o" ] || fail "no report written"
[ -s "$work/cantilever.kl4p" ] || fail "no plot data written"
grep -q "RESULTS -- ITERATION" "$work/cantilever.kl4o" ||
    fail "the report holds no results"
grep -q "NUMBER OF INCREMENTS  *=  60" "$work/cantilever.kl4o" ||
    fail "the report does not show the 60 increments"
kill -0 "$pid" 2>/dev/null || fail "the program ended during the run"
window "KELDA 2013.4.8 - Cantilever.kl4d" >/dev/null || fail "the main window is gone after the run"
shot e2e-after-run

focus "$main"
xdotool key --clearmodifiers alt+g
sleep 0.3
shot e2e-graphics-menu
xdotool key d
sleep 0.2
xdotool key Return
# The graph window opens maximised in the workspace: its title joins the
# main window's; moving the mouse over the graph reads the values out there.
window "KELDA 2013.4.8 - Cantilever.kl4d - \\[Deflection vs Depth\\]" >/dev/null ||
    fail "the deflection graph did not open"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.5
xdotool search --onlyvisible --name "Deflection vs Depth X: " >/dev/null 2>&1 ||
    fail "no mouse read-out in the graph window's title"
shot e2e-deflection-graph

focus "$main"
xdotool key --clearmodifiers ctrl+q
wait_program_end "Ctrl+Q did not end the program"
echo "end-to-end run on X: report and plot data written, window kept, program closed"
