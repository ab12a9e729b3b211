#!/usr/bin/env bash
# Runs the demo program in a fresh X server (Xvfb, no window manager, so the
# window lands where it asks to be), clicks "1D FFT" and then "2D FFT" with
# xdotool as a person would, and checks pixels of both images on a screenshot
# after each click. With FFT_SCREENSHOT=FILE the final window is saved there.
# Usage: window_in_x_server.sh PROGRAM VOBIX_BMP
set -euo pipefail
program=$(realpath "$1")
photo=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL (status $status); program's output:"
        cat "$work/app.log" 2>/dev/null || true
    fi
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/start-xvfb.sh"

cp "$photo" "$work/vobix.bmp"
(cd "$work" && exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^FFT Demo KEP$' | head -1)

# The window starts at the screen position it asked for; the designed
# 641 x 325 area lies between the menu bar and the status line.
wx=290
wy=245
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Position: $wx,$wy" <<<"$geometry" || { echo "FAIL: window not at $wx,$wy"; exit 1; }
height=$(sed -n 's/.*Geometry: 641x\([0-9]*\).*/\1/p' <<<"$geometry")
[ -n "$height" ] && [ "$height" -gt 325 ] || { echo "FAIL: window not 641 wide and taller than 325"; exit 1; }

# Grey level (0..255) of window pixel x,y on a screenshot; teal is "0,128,128".
pixel() { convert "$1" -format "%[fx:int(255*u.r+0.5)],%[fx:int(255*u.g+0.5)],%[fx:int(255*u.b+0.5)]" \
    -crop "1x1+$((wx + $2))+$((wy + $3))" +repage info:; }

# Screenshots until `check` passes; the click is handled by the program's
# own event loop, so the picture appears a little later.
expect_screen() {
    local name=$1; shift
    for _ in $(seq 150); do
        import -window root "$work/$name.png"
        if "$@" "$work/$name.png"; then return 0; fi
        sleep 0.2
    done
    echo "FAIL: $name"; "$@" "$work/$name.png" verbose; exit 1
}

# The designed area's top: the first teal row in the window's left column.
teal_top() {
    local y
    for y in $(seq 0 60); do
        [ "$(pixel "$1" 4 "$y")" = "0,128,128" ] && { echo "$y"; return 0; }
    done
    return 1
}
menu_height=""
for _ in $(seq 50); do
    import -window root "$work/start.png"
    menu_height=$(teal_top "$work/start.png") && break
    sleep 0.2
done
[ -n "$menu_height" ] || { echo "FAIL: no teal area below the menu bar"; exit 1; }
wy=$((wy + menu_height))

# Image1 at (8,24), Image2 at (272,24), each 256 x 256.
pulse_shown() {
    local s=$1 verbose=${2:-}
    local -A want=(
        ["8 279"]="255,255,255"    # input: bottom row left of the pulse
        ["136 24"]="255,255,255"   # input: top of the pulse, column 128
        ["60 124"]="0,0,0"         # input: black above the bottom row
        ["272 24"]="255,255,255"   # output: the spectrum's peak at column 0, row 0
        ["400 40"]="0,0,0"         # output: black above the plot
        ["4 4"]="0,128,128"        # the window's teal
    )
    check "$s" "$verbose" want
}
square_shown() {
    local s=$1 verbose=${2:-}
    local -A want=(
        ["136 152"]="255,255,255"  # input: the square's centre, (128, 128)
        ["40 40"]="0,0,0"          # input: black around it
        ["272 24"]="255,255,255"   # output: the spectrum's peak at (0, 0)
        ["4 300"]="0,128,128"
    )
    check "$s" "$verbose" want
}
check() {
    local s=$1 verbose=$2
    local -n points=$3
    local ok=0 p got
    for p in "${!points[@]}"; do
        got=$(pixel "$s" $p)
        if [ "$got" != "${points[$p]}" ]; then
            ok=1
            [ -n "$verbose" ] && echo "  window pixel $p is $got, expected ${points[$p]}"
        fi
    done
    return $ok
}

click() { xdotool mousemove "$((wx + $1))" "$((wy + $2))" click 1; }

click 584 46   # "1D FFT"
expect_screen pulse pulse_shown
click 561 70   # "2D FFT"
expect_screen square square_shown

if [ -n "${FFT_SCREENSHOT:-}" ]; then
    convert "$work/square.png" -crop "641x$height+$wx+$((wy - menu_height))" +repage "$FFT_SCREENSHOT"
    echo "saved $FFT_SCREENSHOT"
fi

# An error box carries the application's title, the executable's name.
click 609 16   # the size edit
xdotool key ctrl+a
xdotool type --delay 20 "abc"
click 561 70
timeout 60 xdotool search --sync --onlyvisible --name '^FFT_Demo_KEP$' >/dev/null ||
    { echo "FAIL: no error box titled FFT_Demo_KEP"; exit 1; }
echo "PASS"
