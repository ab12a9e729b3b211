#!/usr/bin/env bash
# Takes the first lesson of Help > Lessons in a fresh X server with the keys
# a person would press (xdotool): the lesson's first run, its question
# answered with B, the answer's run, then on to the next lesson. Checks the
# input picture on a screenshot at each step.
# Usage: lesson_in_x_server.sh PROGRAM VOBIX_BMP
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
# The program remembers its settings: none from the user's.
export XDG_CONFIG_HOME="$work/config"

cp "$photo" "$work/vobix.bmp"
(cd "$work" && exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^FFT Demo KEP$' | head -1)
read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')

pixel() { convert "$1" -format "%[fx:int(255*u.r+0.5)],%[fx:int(255*u.g+0.5)],%[fx:int(255*u.b+0.5)]" \
    -crop "1x1+$((wx + $2))+$((wy + $3))" +repage info:; }

# The form's top: the first teal row of the window's left column.
form_top=""
for _ in $(seq 50); do
    import -window root "$work/start.png"
    for y in $(seq 0 60); do
        [ "$(pixel "$work/start.png" 4 "$y")" = "0,128,128" ] && { form_top=$y; break; }
    done
    [ -n "$form_top" ] && break
    sleep 0.2
done
[ -n "$form_top" ] || { echo "FAIL: no teal form below the menu bar"; exit 1; }

# The input view is at (8, 24) of the form, 256 x 256; the lessons' pictures
# are 128 x 128, two screen pixels a sample. Sample (x, y)'s grey level:
sample() { pixel "$1" $((8 + 2 * $2 + 1)) $((form_top + 24 + 2 * $3 + 1)); }

# Screenshots until every "x y grey" holds; the keys are handled by the
# program's own event loop and the runs take a moment.
expect() {
    local name=$1; shift
    local point ok
    for _ in $(seq 150); do
        import -window root "$work/$name.png"
        ok=1
        for point in "$@"; do
            read -r x y grey <<<"$point"
            [ "$(sample "$work/$name.png" "$x" "$y")" = "$grey,$grey,$grey" ] || { ok=0; break; }
        done
        [ "$ok" = 1 ] && { echo "ok: $name"; return 0; }
        sleep 0.2
    done
    echo "FAIL: $name"
    for point in "$@"; do
        read -r x y grey <<<"$point"
        echo "  sample $x,$y is $(sample "$work/$name.png" "$x" "$y"), expected $grey"
    done
    exit 1
}

xdotool windowfocus --sync "$window"
xdotool key alt+h; sleep 0.5; xdotool key l   # Help > Lessons
sleep 1
xdotool key Return                           # the first lesson: a square of 24 in the middle
expect first "64 64 255" "94 84 0"
xdotool key Return                           # the question: the same picture
sleep 0.5
xdotool key b Return                         # answered: the square moved by (30, 20)
expect answer "94 84 255" "64 64 0"
xdotool key Return                           # the next lesson: a square of 16 in the middle
expect next "64 64 255" "74 64 0" "94 84 0"
echo "PASS"
