#!/usr/bin/env bash
# Takes the README's screenshots of the real window: runs the program in a
# fresh X server (Xvfb, no window manager), clicks "1D FFT", "2D FFT" and
# "Vobix" with xdotool as a person would, and saves the window after each
# demo as docs/screenshot-pulse.png, -square.png and -vobix.png. Run by hand
# after a change to the window; the tests never rewrite these files.
# Usage: docs/take-screenshots.sh [PROGRAM]   (default build/app/FFT_Demo_KEP)
set -euo pipefail
docs="$(cd "$(dirname "$0")" && pwd)"
program=$(realpath "${1:-$docs/../build/app/FFT_Demo_KEP}")
work=$(mktemp -d)
cleanup() {
    local status=$?
    [ "$status" -ne 0 ] && { echo "FAILED; the program said:"; cat "$work/app.log" 2>/dev/null || true; }
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

cp "$docs/../vobix.bmp" "$work/vobix.bmp"
(cd "$work" && exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^FFT Demo KEP$' | head -1)
sleep 1
read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
echo "window at $wx,$wy, $ww x $wh"

grab() { import -window root -crop "${ww}x${wh}+$wx+$wy" +repage "$1"; }

# The controls sit on the teal form, below a menu bar if there is one: the
# form starts at the first teal row of the window's left edge.
grab "$work/start.png"
top=$(convert "$work/start.png" -crop "1x$wh+4+0" +repage txt:- |
    awk -F'[:,() ]+' '/^0,/{ if ($4 == 0 && $5 == 128 && $6 == 128) { print $2; exit } }')
top=${top:-0}
echo "form starts $top pixels below the window's top"

differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

# Clicks at form position x,y, then waits until the window shows something
# new and holds still, and saves it as NAME.
show() {
    local name=$1 x=$2 y=$3 before=$work/last.png
    xdotool mousemove "$((wx + x))" "$((wy + top + y))" click 1
    xdotool mousemove "$((wx + ww + 20))" "$((wy + 20))"   # no hover highlight
    for _ in $(seq 150); do
        sleep 0.3
        grab "$work/a.png"
        sleep 0.3
        grab "$work/b.png"
        if differ "$before" "$work/b.png" && ! differ "$work/a.png" "$work/b.png"; then
            cp "$work/b.png" "$before"
            convert "$work/b.png" -strip -define png:compression-level=9 "$docs/screenshot-$name.png"
            echo "saved docs/screenshot-$name.png"
            return 0
        fi
    done
    echo "no new picture after the click for $name"
    exit 1
}

cp "$work/start.png" "$work/last.png"
show pulse 584 46    # "1D FFT"
show square 561 70   # "2D FFT"
show vobix 607 70    # "Vobix"
