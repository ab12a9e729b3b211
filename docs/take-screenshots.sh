#!/usr/bin/env bash
# Takes the README's screenshots of the real window: runs the program in a
# fresh X server (Xvfb, no window manager), clicks "1D FFT", "2D FFT" and
# "Vobix" with xdotool as a person would, and saves the window after each
# demo as docs/screenshot-pulse.png, -square.png and -vobix.png; then opens a
# colour picture of 480 x 360 pixels, turns on View > Log scale and Reorder,
# and saves docs/screenshot-picture-log.png; last, in a window made larger,
# the same with View > Colour map > Viridis, where the axes and colour bars
# show: docs/screenshot-readable.png; then the photograph with two gratings,
# their periodic noise found (docs/screenshot-noise.png) and read in dB of
# amplitudes with a pixel size (docs/screenshot-reading.png); last a sound
# and its spectrogram (docs/screenshot-data.png, -spectrogram.png), and a
# lesson answered (docs/screenshot-lesson.png). Run by
# hand after a change to the window; the tests never rewrite these files.
# Usage: docs/take-screenshots.sh [PROGRAM]
# (default build/app/FFT_Demo_KEP, the program ./run.sh builds; Xvfb, xdotool
# and ImageMagick come with ./test.sh's packages)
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

source "$docs/../tests/app/e2e/start-xvfb.sh"
# The program remembers its View settings: keep them, and the user's, apart.
export XDG_CONFIG_HOME="$work/config"

cp "$docs/../vobix.bmp" "$work/vobix.bmp"
# A colour picture that is not square: a disc, a tilted bar and a band.
convert -size 480x360 xc:'#1b2a49' -fill '#f2c14e' -draw "circle 180,170 180,215" \
    -fill '#e4572e' -draw "rotate 20 rectangle 300,20 350,170" \
    -fill '#76b041' -draw "rectangle 200,270 380,300" "$work/picture.png"

# Starts the program in the work folder with ARGS and finds its window.
start() {
    [ -n "${app_pid:-}" ] && { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; }
    (cd "$work" && exec "$program" "$@") >>"$work/app.log" 2>&1 &
    app_pid=$!
    sleep 1
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^FFT Demo KEP$' | head -1)
    read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
    echo "window at $wx,$wy, $ww x $wh"
    xdotool mousemove "$((wx + ww + 20))" "$((wy + 20))"
    grab "$work/last.png"
    # The controls sit on the teal form, below the menu bar: the form starts
    # at the first teal row of the window's left edge.
    convert "$work/last.png" -crop "1x$wh+4+0" +repage "$work/edge.txt"
    top=$(awk -F'[,:]' '/#008080/{print $2; exit}' "$work/edge.txt")
    top=${top:-0}
    echo "form starts $top pixels below the window's top"
}

grab() { import -window root -crop "${ww}x${wh}+$wx+$wy" +repage "$1"; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

# Waits until the window shows something new and holds still; saves it as
# docs/screenshot-NAME.png unless NAME is -.
settle() {
    local name=$1 before=$work/last.png
    xdotool mousemove "$((wx + ww + 20))" "$((wy + 20))"   # no hover highlight, no readout
    for _ in $(seq 150); do
        sleep 0.3
        grab "$work/a.png"
        sleep 0.3
        grab "$work/b.png"
        if differ "$before" "$work/b.png" && ! differ "$work/a.png" "$work/b.png"; then
            cp "$work/b.png" "$before"
            if [ "$name" != - ]; then
                convert "$work/b.png" -strip -define png:compression-level=9 "$docs/screenshot-$name.png"
                echo "saved docs/screenshot-$name.png"
            fi
            return 0
        fi
    done
    echo "the window did not change for $name"
    exit 1
}

# Waits until the input image shows the picture (its centre no longer the
# empty image's white) and the window holds still.
settle_on_picture() {
    for _ in $(seq 150); do
        sleep 0.3
        grab "$work/a.png"
        sleep 0.3
        grab "$work/b.png"
        if ! differ "$work/a.png" "$work/b.png" &&
            [ "$(convert "$work/b.png" -format "%[hex:u.p{136,$((top + 152))}]" info:)" != FFFFFF ]; then
            cp "$work/b.png" "$work/last.png"
            return 0
        fi
    done
    echo "the picture did not appear"
    exit 1
}

# Clicks at form position x,y.
click() { xdotool mousemove "$((wx + $1))" "$((wy + top + $2))" click 1; }

# Where the window is now, and how large.
measure_window() {
    read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
}

# The window at the top left, 1000 x 600: room for axes and colour bars.
larger_window() {
    xdotool windowmove --sync "$window" 0 0
    xdotool windowsize --sync "$window" 1000 600
    measure_window
}

start
click 584 46; settle pulse     # "1D FFT"
click 561 70; settle square    # "2D FFT"
click 607 70; settle vobix     # "Vobix"

# The user's picture, with View > Log scale and Reorder.
start picture.png
settle_on_picture
xdotool windowfocus --sync "$window"
xdotool key alt+v
sleep 0.5
xdotool key l; settle -        # View > Log scale
click 551 120; settle picture-log   # "Reorder"

# The same picture in a larger window, with axes and colour bars, in viridis.
start picture.png
settle_on_picture
larger_window
settle -
xdotool windowfocus --sync "$window"
xdotool key alt+v; sleep 0.5; xdotool key l; settle -          # View > Log scale
xdotool key alt+v; sleep 0.5; xdotool key c; sleep 0.5; xdotool key v; settle -   # View > Colour map > Viridis
click "$((551 + ww - 641))" 120; settle readable   # "Reorder", moved right with the window's growth

# Periodic noise: the test photograph with two gratings between bins, in a
# larger window; Filter > Find periodic noise lists them below the images,
# rings them on the spectrum and shows the picture without them.
"$program" --render signal --signal "photo+grating:kx=37.37,ky=-21.71,amp=0.6+grating:kx=12.4,ky=30.8,amp=0.4" \
    --photo "$work/vobix.bmp" --out "$work/noisy" >>"$work/app.log" 2>&1
cp "$work/noisy/input.png" "$work/noisy.png"
start noisy.png
settle_on_picture
larger_window
settle -
xdotool windowfocus --sync "$window"
xdotool key alt+i; sleep 0.5; xdotool key p   # Filter > Find periodic noise
# The window grows by the filter bar and the table: grab it whole.
sleep 3
measure_window
settle noise

# The same picture read in numbers: started with --db, --normalise amplitude
# and --pixel-size 0.5um, re-centred, in a larger window: axes in um and
# cycles per um, the colour bar in dB of amplitudes in grey levels.
start noisy.png --reorder --db --normalise amplitude --pixel-size 0.5um
settle_on_picture
larger_window
settle reading

# A sound of the user's: a steady tone of 1 kHz and a chirp rising from
# 200 Hz to 3.8 kHz, swelling and fading, in a larger window: its plot in
# seconds, its spectrum in hertz and dB (docs/screenshot-data.png); then View
# > Spectrogram, its window over the main one (docs/screenshot-spectrogram.png).
python3 - "$work/chirp.wav" <<'PYTHON'
import math, struct, sys, wave
rate, n = 8000, 16000
def sample(i):
    t = i / rate
    swell = math.sin(math.pi * i / n) ** 2
    return 9000 * swell * math.sin(2 * math.pi * (200 * t + 900 * t * t)) + 4000 * math.sin(2 * math.pi * 1000 * t)
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(b"".join(struct.pack("<h", round(sample(i))) for i in range(n)))
PYTHON
start chirp.wav --db
larger_window
settle data
xdotool windowfocus --sync "$window"
xdotool key alt+v; sleep 0.5; xdotool key g   # View > Spectrogram
timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Spectrogram$' >/dev/null
settle spectrogram

# A lesson: Help > Lessons, the last one (the importance of phase), its
# question answered; the answer's run, the verdict and the measurement
# under the images (docs/screenshot-lesson.png).
start
xdotool windowfocus --sync "$window"
xdotool key alt+h; sleep 0.5; xdotool key l; sleep 1   # Help > Lessons
xdotool key End Return; sleep 2                        # the last lesson
xdotool key Return; sleep 0.5                          # its question
xdotool key b Return; sleep 1                          # answered B
read -r ww wh < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
settle lesson
