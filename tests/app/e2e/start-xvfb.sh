# Sourced: starts an X server of its own for the program under test.
# Needs $work (a scratch folder); sets x_pid and DISPLAY, and makes Qt use X.
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
