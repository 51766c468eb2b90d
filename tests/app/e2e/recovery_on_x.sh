#!/bin/sh
# Recovery after the program is killed. Kelda2013 opens a copy of the
# cantilever example; Wall Properties (Alt+T, P) gets 60 increments, and
# opening the Title dialog (Alt+T, T) commits them. Three seconds later the
# program is killed with SIGKILL. Started again on the same file, it asks
# whether to recover the unsaved changes; Return says Yes, Ctrl+S saves, and
# the file holds the 60 increments.
#
#   recovery_on_x.sh KELDA2013_EXECUTABLE cantilever.kl4d
set -eu

. "$(dirname "$0")/x_session.sh"
x_session "$@"

exe=$1
example=$2

cp "$example" "$work/cantilever.kl4d"
start_program "$exe" "$work/cantilever.kl4d"
main=$(window "KELDA 2013.4.8 - Cantilever.kl4d") || fail "the main window did not appear"
focus "$main"

xdotool key --clearmodifiers alt+t
sleep 0.3
xdotool key p
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 60
xdotool key Tab
xdotool key --clearmodifiers alt+t
sleep 0.3
xdotool key t
sleep 3
# On a busy machine the keys arrive late: the recovery file is awaited (at
# most 10 s more) before the program is killed.
i=0
while [ $i -lt 100 ] && ! ls "$XDG_DATA_HOME"/*/*/recovery/*.kl4recovery >/dev/null 2>&1; do
    sleep 0.1
    i=$((i + 1))
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
sed -n 3p "$work/cantilever.kl4d" | grep -q "^60 " && fail "the change reached the data file without a save"

start_program "$exe" "$work/cantilever.kl4d"
window "KELDA 2013.4.8 - Cantilever.kl4d" >/dev/null || fail "the main window did not appear again"
question=$(window "KELDA 2013") || fail "no recovery question"
shot e2e-recovery-question
focus "$question"
xdotool key Return
sleep 0.5
main=$(window "KELDA 2013.4.8 - Cantilever.kl4d") || fail "the main window is gone"
focus "$main"
xdotool key --clearmodifiers ctrl+s
sleep 0.8
sed -n 3p "$work/cantilever.kl4d" | grep -q "^60 " || fail "the recovered change is not in the saved file"
xdotool key --clearmodifiers ctrl+q
wait_program_end "Ctrl+Q did not end the program"
echo "recovery on X: the change made before SIGKILL was recovered and saved"
