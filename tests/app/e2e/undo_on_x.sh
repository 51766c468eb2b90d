#!/bin/sh
# Undo through the keyboard on a real X server. Kelda2013 opens a copy of the
# tie-back example (56 increments of 0.25 m, the tie-back spring at node 6,
# 1.5 m down); Wall Properties (Alt+T, P) gets 28 increments (Alt+I) and an
# increment length of 0.5; Ctrl+S commits the dialog, which asks whether to
# keep loads, supports and curves at their depths; Return says Yes, and the
# saved file holds the spring at node 3, still 1.5 m down. Edit > Undo (Alt+E,
# U) and Ctrl+S write the file as it was.
#
#   undo_on_x.sh KELDA2013_EXECUTABLE anchored-tie-back.kl4d
set -eu

. "$(dirname "$0")/x_session.sh"
x_session "$@"

exe=$1
example=$2

cp "$example" "$work/anchored.kl4d"
start_program "$exe" "$work/anchored.kl4d"

main=$(window "KELDA 2013.4.8 - Anchored.kl4d") || fail "the main window did not appear"
focus "$main"

xdotool key --clearmodifiers alt+t
sleep 0.3
xdotool key p
sleep 0.5
xdotool key --clearmodifiers alt+i
xdotool type --delay 50 28
xdotool key Tab Tab
xdotool type --delay 50 0.5
xdotool key Tab
sleep 0.2
xdotool key --clearmodifiers ctrl+s
question=$(window "KELDA 2013") || fail "no question about the depths"
sleep 0.3
shot e2e-keep-depths-question
focus "$question"
xdotool key Return
sleep 0.8
sed -n 3p "$work/anchored.kl4d" | grep -q "^28 0.5" || fail "the saved file does not hold 28 increments of 0.5"
grep -q "^3	3	1	15000	0" "$work/anchored.kl4d" || fail "the tie-back spring is not at node 3 in the saved file"

focus "$main"
xdotool key --clearmodifiers alt+e
sleep 0.3
shot e2e-edit-menu
xdotool key u
sleep 0.5
xdotool key --clearmodifiers ctrl+s
sleep 0.8
cmp -s "$example" "$work/anchored.kl4d" || fail "after Undo and Save the file differs from the example"

focus "$main"
xdotool key --clearmodifiers ctrl+q
wait_program_end "Ctrl+Q did not end the program"
echo "undo on X: the division change kept the tie-back at its depth, and Undo brought the file back"
