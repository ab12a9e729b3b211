#!/usr/bin/env bash
# Runs the program under valgrind's memcheck on pictures whose readers leave
# pixels unset: no value the program computes or writes may come from memory
# that was never set.
# Usage: no_uninitialised_pixels.sh PROGRAM CORPUS_DIR
set -euo pipefail
program=$1
corpus=$2
if ! command -v valgrind >/dev/null; then
    echo "SKIP: valgrind is not installed"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for picture in bmp_64_rle8_skips.bmp bmp_64_rle4_ends_early.bmp bmp_16_pixels_inside_palette.bmp \
               png_32_rgb16_trns.png gif_40x30.gif jpeg_8x8.jpg; do
    if valgrind --error-exitcode=99 -q "$program" --render photo --photo "$corpus/$picture" \
           --out "$work/out" >"$work/log" 2>&1; then
        echo "ok: $picture"
    else
        echo "FAIL: $picture"
        head -n 40 "$work/log"
        status=1
    fi
done
exit "$status"
